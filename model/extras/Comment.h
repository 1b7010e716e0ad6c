// model/extras/Comment.h
//
// SOURCEDESCRIPTION::Comment: one comment of a source description, in one language. Its id is
// the language text of the file ("DE", "EN" or any other), its number the language code
// (0 for "DE" and for any unknown text, 1 for "EN"); comments keep no running counter.
#pragma once

#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace SOURCEDESCRIPTION {

class Comment : public MetaObject {
public:
    // Reads the "Comment" element; a failed read prints the construction message naming
    // "Comment" and the language when one was read.
    Comment(const TrackedRef<MetaObject>& parent, const DOMElement* element);
    // Leaves the manager's list first.
    ~Comment() override;

    // "Comment" at every level.
    std::string getTypeName(int level = 0) const override;

    // Reads "lang" (required: without it prints "ReadError: No language provided!" and takes
    // no text), then the element's text, trimmed (trimBlanks). Gives xmlReadError.
    int readXml(const DOMElement* element);
    // Appends a "Comment" element with "lang" and, when there is one, the text as CDATA.
    // Gives xmlWriteError.
    int writeXml(DOMElement* parent) const;

    std::string getText() const { return text; }

private:
    std::string text;
};

}  // namespace SOURCEDESCRIPTION
}  // namespace VARNSDK
