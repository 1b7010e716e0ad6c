// model/extras/SourceDescriptionManager.cpp
#include "model/extras/SourceDescriptionManager.h"

#include "model/extras/Comment.h"
#include "model/trimBlanks.h"

#include <iostream>

namespace VARNSDK {
namespace SOURCEDESCRIPTION {

// Loads one section of a model file into members and writes it back in the same element order.
// Construction runs readXml at once; a failure is only printed, so the object stays with whatever
// was read. Reading and writing each keep a status word, xmlReadError and xmlWriteError, that
// gates the later steps. The list owns the comments, yet each one reports back through
// removeComment when it dies, so the list must outlive them.
SourceDescriptionManager::SourceDescriptionManager(const TrackedRef<MetaObject>& parent, DOMElement* root,
                                                   bool lenient)
    : MetaObject(parent, "sourcedescription") {
    kind = SourceDescriptionManagerKind;
    if (readFromElement(root, [&] { return readXml(root, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

SourceDescriptionManager::~SourceDescriptionManager() {
    // While the manager is whole: each comment's destructor looks for its entry here.
    comments.deleteAll();
}

std::string SourceDescriptionManager::getTypeName(int) const { return "SourceDescriptionManager"; }

void SourceDescriptionManager::forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const {
    visitList(comments, visit);
}

int SourceDescriptionManager::removeComment(TrackedRef<Comment> comment) {
    // The number is taken first because the reference is released before the return.
    const int removedNumber = comment ? comment->getNumber() : 0;
    // Entries match by object, not by number, so another comment with an equal number stays
    // listed.
    comments.remove_if([&](const TrackedRef<Comment>& entry) { return entry.getObject() == comment.getObject(); });
    comment.release();
    return removedNumber;
}

int SourceDescriptionManager::readXml(DOMElement* root, bool) {
    DOMElement* section = nullptr;
    xmlReadError = XMLHandler::firstChildElement(root, "SourceDescription", section);
    if (section) {
        XMLHandler::getStringAttribute(section, "xmlns", namespaceUri);   // a missing one is no error
        DOMElement* origin = nullptr;
        xmlReadError = XMLHandler::firstChildElement(section, "Origin", origin);
        // origin is used only when the search for it gave 0; a failure here also skips the second
        // number and Keywords.
        if (xmlReadError == 0) xmlReadError = XMLHandler::getIntAttribute(origin, "zvklib_DocID", docId);
        if (xmlReadError == 0) xmlReadError = XMLHandler::getIntAttribute(origin, "zvklib_LocalImageID", localImageId);
    }
    if (xmlReadError == 0) {
        DOMElement* keywordsElement = nullptr;
        xmlReadError = XMLHandler::firstChildElement(section, "Keywords", keywordsElement);
        // The result is dropped, so a Keywords element whose text cannot be read leaves the status
        // at 0 and the comments are still read.
        if (xmlReadError == 0) XMLHandler::getElementText(keywordsElement, keywords);
    }
    trimBlanks(keywords);
    if (!section) return xmlReadError;

    DOMElement* child = nullptr;
    XMLHandler::firstChildElement(section, "Comment", child);
    for (; child; XMLHandler::nextSiblingElement("Comment", child)) {
        // An error from Origin or Keywords ends the read here, before the first Comment is made.
        if (xmlReadError) return xmlReadError;
        comments.emplace_back(new Comment(TrackedRef<MetaObject>(this), child));
    }
    return xmlReadError;
}

// Each step after the section runs only while xmlWriteError is 0, so the first failure is the
// value returned; elements appended before it stay in the tree.
int SourceDescriptionManager::writeXml(DOMElement* root, bool lenient) {
    XMLHandler* handler = findXMLHandler(*this);
    DOMElement* section = nullptr;
    appendSectionElement(*this, "SourceDescription", namespaceUri, lenient, root, section);
    DOMElement* origin = nullptr;
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::appendChildElement("Origin", origin, handler, section);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setIntAttribute(origin, "zvklib_DocID", docId);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setIntAttribute(origin, "zvklib_LocalImageID", localImageId);
    DOMElement* keywordsElement = nullptr;
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::appendChildElement("Keywords", keywordsElement, handler, section);
    // The result of adding the text leaves the status word alone.
    if (xmlWriteError == 0 && !keywords.empty()) XMLHandler::appendCData(keywords, keywordsElement, handler);
    for (const TrackedRef<Comment>& comment : comments)
        if (xmlWriteError == 0 && comment) xmlWriteError = comment->writeXml(section);
    return xmlWriteError;
}

}  // namespace SOURCEDESCRIPTION
}  // namespace VARNSDK
