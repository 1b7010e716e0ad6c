// drawing/AttributeList.h
//
// AttributeList: the words of one "SetAttributes" command line, handed to the object the line
// addresses (the drawing layer's parseAttribute, an element's readAttributes), which reads its
// named attributes one token at a time. The first word is the target; the rest are
// the tokens. Reading past the last token clears the ok flag for good and yields a neutral value.
#pragma once

#include <string>
#include <vector>

class AttributeList {
public:
    // target = words[0] ("error:notarget" when count is 0), tokens = words[1..count-1], copied.
    AttributeList(const char* const* words, int count);
    explicit AttributeList(const std::vector<std::string>& words);

    const std::string& getTarget() const;
    bool hasMore() const;                 // unread tokens remain
    // The token at the cursor, moving on; past the end: clears ok and gives the target text.
    std::string nextString();
    // The token read by stream extraction ("1.5px" reads 1.5); a token that does not begin
    // with a number gives 0.0 and leaves ok unchanged. Past the end: clears ok, gives 0.0.
    double nextDouble();
    // As nextDouble, for an int (0 when the token does not begin with a number).
    int nextInt();
    bool isOk() const;                    // false once a read went past the last token
    // Right after nextDouble or nextInt: whether the token it took began with a number in the
    // type's range, and that token ("" past the end).
    bool lastWasNumber() const { return lastWasNumber_; }
    std::string lastToken() const { return lastWasRead_ ? tokens_[cursor_ - 1] : std::string(); }

private:
    void init(const std::vector<std::string>& words);
    const std::string* takeToken();       // the token at the cursor, or null (ok cleared) past the end
    template <class Number>
    Number nextNumber();

    std::vector<std::string> tokens_;
    std::string target_;
    std::size_t cursor_ = 0;
    bool ok_ = true;
    bool lastWasNumber_ = false;
    bool lastWasRead_ = false;   // the last number read took the token before the cursor
};
