// model/extras/Comment.cpp
#include "model/extras/Comment.h"

#include "model/extras/SourceDescriptionManager.h"
#include "model/trimBlanks.h"

#include <iostream>

namespace VARNSDK {
namespace SOURCEDESCRIPTION {

// Turns a language-tagged comment element into an object, writes it back, and takes it off its
// manager's list at destruction. The constructor passes readXml to readFromElement; since readXml
// stores the language in id, the failure message can name it. Both directions report through the
// shared status words xmlReadError and xmlWriteError.
Comment::Comment(const TrackedRef<MetaObject>& parent, const DOMElement* element) : MetaObject(parent, "") {
    kind = CommentKind;
    if (readFromElement(element, [&] { return readXml(element); }))
        printCreationError(std::cerr, getTypeName(), id);
}

Comment::~Comment() {
    // A parent of another class, or none, makes the cast give a null reference, and nothing is
    // removed.
    if (TrackedRef<SourceDescriptionManager> manager = refCast<SourceDescriptionManager>(parent))
        manager->removeComment(TrackedRef<Comment>(this));
}

std::string Comment::getTypeName(int) const { return "Comment"; }

int Comment::readXml(const DOMElement* element) {
    xmlReadError = XMLHandler::getStringAttribute(element, "lang", id);
    if (xmlReadError) std::cerr << "ReadError: No language provided!" << std::endl;
    // The match is exact: "en" fits neither branch and leaves number as it was.
    if (id == "DE")
        number = 0;
    else if (id == "EN")
        number = 1;
    // The result is not stored, so only a missing language makes the read fail.
    if (xmlReadError == 0) XMLHandler::getElementText(element, text);
    trimBlanks(text);
    return xmlReadError;
}

int Comment::writeXml(DOMElement* parentElement) const {
    if (xmlWriteError) return xmlWriteError;
    XMLHandler* handler = findXMLHandler(*this);
    DOMElement* element = nullptr;
    xmlWriteError = XMLHandler::appendChildElement(getTypeName(), element, handler, parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "lang", id);
    // The result of adding the text leaves the status word alone.
    if (xmlWriteError == 0 && !text.empty()) XMLHandler::appendCData(text, element, handler);
    return xmlWriteError;
}

}  // namespace SOURCEDESCRIPTION
}  // namespace VARNSDK
