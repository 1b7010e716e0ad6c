// model/extras/SourceDescriptionManager.h
//
// SOURCEDESCRIPTION::SourceDescriptionManager: the "SourceDescription" section of a model file:
// where the model comes from (the document and local image numbers of the model library), its
// keywords and its comments in several languages. Made only from a file that is read, and
// written back with it; nothing else changes it. Its id is always "sourcedescription".
#pragma once

#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace SOURCEDESCRIPTION {

class Comment;

class SourceDescriptionManager : public MetaObject {
public:
    // Empty texts, both numbers 0, no comments; then reads the "SourceDescription" child of the
    // document root. A failed read prints the construction message naming
    // "SourceDescriptionManager sourcedescription". Made by Mechanism::createSourceDescriptionManagerFromXml.
    SourceDescriptionManager(const TrackedRef<MetaObject>& parent, DOMElement* root, bool lenient);
    // Deletes every comment, then empties the list.
    ~SourceDescriptionManager() override;

    // "SourceDescriptionManager" at every level.
    std::string getTypeName(int level = 0) const override;
    // Visits the comments.
    void forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const override;

    // Takes every entry of the comment out of the list without deleting it and releases the
    // reference; gives the comment's number, 0 for a null reference. The Comment destructor calls it.
    int removeComment(TrackedRef<Comment> comment);

    // Reads the section under the root: "xmlns" (optional), "Origin" with both numbers and
    // "Keywords" (both required), then every "Comment" in file order. The keywords are trimmed
    // (trimBlanks). lenient has no effect. Gives xmlReadError.
    int readXml(DOMElement* root, bool lenient);
    // Appends the section to the root: "xmlns" (required unless lenient), "Origin", "Keywords"
    // (empty when there are none), then the comments in list order. Gives xmlWriteError.
    int writeXml(DOMElement* root, bool lenient);

    std::string getNamespaceUri() const { return namespaceUri; }
    std::string getKeywords() const { return keywords; }
    int getDocId() const { return docId; }
    int getLocalImageId() const { return localImageId; }
    const OwnerList<Comment>& getComments() const { return comments; }

private:
    std::string namespaceUri;
    OwnerList<Comment> comments;
    std::string keywords;
    int docId = 0;
    int localImageId = 0;
};

}  // namespace SOURCEDESCRIPTION
}  // namespace VARNSDK
