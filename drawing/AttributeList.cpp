// drawing/AttributeList.cpp
#include "drawing/AttributeList.h"

#include <sstream>

AttributeList::AttributeList(const char* const* words, int count) {
    std::vector<std::string> copied;
    for (int i = 0; i < count; ++i) copied.emplace_back(words[i] ? words[i] : "");
    init(copied);
}

AttributeList::AttributeList(const std::vector<std::string>& words) { init(words); }

void AttributeList::init(const std::vector<std::string>& words) {
    if (words.empty()) {
        target_ = "error:notarget";
        return;
    }
    target_ = words.front();
    tokens_.assign(words.begin() + 1, words.end());
}

const std::string& AttributeList::getTarget() const { return target_; }

bool AttributeList::hasMore() const { return cursor_ < tokens_.size(); }

bool AttributeList::isOk() const { return ok_; }

const std::string* AttributeList::takeToken() {
    if (!hasMore()) {
        ok_ = false;
        return nullptr;
    }
    return &tokens_[cursor_++];
}

std::string AttributeList::nextString() {
    lastWasRead_ = lastWasNumber_ = false;
    const std::string* token = takeToken();
    return token ? *token : target_;
}

// Standard stream extraction. On failure the stream itself stores the result:
// 0 for a token that does not begin with a number, the type's max or lowest for one out of range.
// The ok flag only speaks of reads past the end, so a bad token leaves it as it is.
template <class Number>
Number AttributeList::nextNumber() {
    const std::string* token = takeToken();
    lastWasRead_ = token != nullptr;
    lastWasNumber_ = false;
    if (!token) return 0;
    std::istringstream in(*token);
    Number value = 0;
    in >> value;
    lastWasNumber_ = !in.fail();
    return value;
}

double AttributeList::nextDouble() { return nextNumber<double>(); }

int AttributeList::nextInt() { return nextNumber<int>(); }
