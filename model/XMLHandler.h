// model/XMLHandler.h
//
// XMLHandler: the model's only contact with the XML library (Xerces-C 3.2). It parses a model
// file into a document, validating against the project's own schema, and writes a built
// document to a file or to standard output; its static operations are how every model class
// reads and writes its own element. Beside it: the status words xmlReadError/xmlWriteError,
// the Exception for a schema that cannot be found, and the message of a failed construction.
//
// The one thing to know before editing: the parser never reaches the network and never loads
// outside text. Schema locations are mapped to the local schema directory by their last path
// segment, anything else resolves to nothing; external DTDs and entities are not loaded.
// Texts pass as UTF-8 8-bit strings; characters XML 1.0 forbids never reach a written file.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMLSParser;
class DOMLSSerializer;
class SecurityManager;
class XMLFormatTarget;
XERCES_CPP_NAMESPACE_END

namespace VARNSDK {

class MetaObject;
class XMLErrorHandler;
class SchemaResolver;

using XERCES_CPP_NAMESPACE::DOMDocument;
using XERCES_CPP_NAMESPACE::DOMElement;

// The two process-wide status words of the model file: 0 fine, 1 failed. Every reader and
// writer skips its steps once the word is set and stores the result of each step it performs.
// Mechanism::readFile and Mechanism::writeFile start from clear words.
extern int xmlReadError;
extern int xmlWriteError;

// Raised out of XMLHandler::parse when a schema cannot be found: code 0, "Bad Schema Location".
class Exception : public std::exception {
public:
    explicit Exception(int code);   // message "Bad Schema Location" for 0, "Unknown Error" otherwise
    Exception(const Exception& other) = default;
    ~Exception() override = default;
    const char* what() const noexcept override { return message.c_str(); }
    int getCode() const { return code; }

private:
    int code;
    std::string message;
};

class XMLHandler {
public:
    // Initialises the library (a failure prints "Error during initialization: " and the library's
    // message to the error stream, and the handler is built all the same), sets up the validating
    // parser with its error handler and schema resolver, and the serializer.
    XMLHandler();
    XMLHandler(const XMLHandler&) = delete;
    XMLHandler& operator=(const XMLHandler&) = delete;
    // Releases the created document, the serializer and the parser; terminates the library.
    virtual ~XMLHandler();

    // Parses the file (a path or URI) into parsedDocument; 0 on success, 1 on failure (a library
    // warning is enough). A non-empty schemaLocation is loaded first as a cached grammar (mapped
    // to the local copy like every schema location). Throws Exception(0) when a schema location
    // names no schema of the local directory or the local copy cannot be opened.
    int parse(const std::string& fileName, const std::string& schemaLocation);
    // Writes createdDocument, pretty-printed UTF-8 without byte-order mark, to the file or, for
    // "@stdout", to standard output; 0 on success. A file is written whole (FileReplacement),
    // so a failed write (1, message on the error stream) leaves the previous file as it was; a
    // device or a pipe gets the document only once it is serialized whole.
    int write(const std::string& target);
    // The directory part of the last parsed file name, including its separator; "./" for a bare name.
    std::string getBaseDirectory() const { return baseDirectory; }

    DOMDocument* getParsedDocument() const { return parsedDocument; }
    DOMDocument* getCreatedDocument() const { return createdDocument; }

    // The directory of the local schema files. Each handler starts from the process default,
    // which is findSchemaDirectory of the running program's directory until set.
    void setSchemaDirectory(const std::string& directory);
    std::string getSchemaDirectory() const;
    static void setDefaultSchemaDirectory(const std::string& directory);
    static std::string getDefaultSchemaDirectory();
    // The first of these that holds the document's schema file: "schema" beside the program,
    // the data folder an install puts beside the program's folder ("../share/kelo/schema"),
    // the source tree's model/schema. None: the first, and reading files with a schema fails.
    static std::string findSchemaDirectory(const std::string& programFolder);

    // Attribute getters: 1 when the element is null or lacks the attribute (out unchanged), else 0.
    static int getStringAttribute(const DOMElement* element, const std::string& name, std::string& out);
    // Decimal as atoi reads it: "1.5e3" gives 1, a malformed number whatever atoi gives, and 0.
    static int getIntAttribute(const DOMElement* element, const std::string& name, int& out);
    // Any decimal or exponent form as atof reads it, locale-independent, plus "INF", "-INF", "NaN".
    static int getDoubleAttribute(const DOMElement* element, const std::string& name, double& out);
    static int getFloatAttribute(const DOMElement* element, const std::string& name, float& out);
    // "true"/"1" and "false"/"0"; any other text gives 1 with out unchanged.
    static int getBoolAttribute(const DOMElement* element, const std::string& name, bool& out);

    // The first direct child element named tag: out set and 0; none (or a null parent): 1, out unchanged.
    static int firstChildElement(const DOMElement* parent, const std::string& tag, DOMElement*& out);
    // Replaces element by its next following sibling element named tag, or by null; always 0.
    static int nextSiblingElement(const std::string& tag, DOMElement*& element);
    // The direct child elements of parent named as one of tags, in one walk: out[i] gets those
    // named tags[i], in document order (as firstChildElement and nextSiblingElement give them).
    // A null parent gives empty groups. A large section read tag by tag is then walked once, not
    // once per tag.
    static void childElementsByTag(const DOMElement* parent, const std::vector<const char*>& tags,
                                   std::vector<std::vector<DOMElement*>>& out);
    // The element's text: from its first CDATA section (else its first text child) on, joined with
    // the CDATA sections and text that directly follow, so a text split on writing comes back
    // whole. Neither child: out unchanged. Always 0.
    static int getElementText(const DOMElement* element, std::string& out);

    // A new document with that namespace (none when empty) and root name, kept as the handler's
    // createdDocument (an earlier one is released); root set and 0, 1 when no document came.
    static int createDocument(XMLHandler* handler, DOMElement*& root, const std::string& namespaceUri,
                              const std::string& rootName);
    // A new element of that name, in the parent's namespace, appended to the parent; 1 when there
    // is no created document or parent, or creating or appending failed.
    static int appendChildElement(const std::string& name, DOMElement*& out, XMLHandler* handler,
                                  DOMElement* parent);
    // Attribute setters: 1 when the element is null or the value is not UTF-8, else 0.
    // "xmlns" declares the element's namespace and moves the element into it (so the section
    // writers set it right after appending the section, before its children); names with the
    // prefixes "xmlns:" and "xsi:" are set in their namespaces. Characters XML 1.0 forbids are
    // left out of the value.
    static int setStringAttribute(DOMElement* element, const std::string& name, const std::string& value);
    static int setTextAttribute(DOMElement* element, const std::string& name, const char* value);
    static int setIntAttribute(DOMElement* element, const std::string& name, int value);
    // The shortest text that reads back to the same double; "INF", "-INF", "NaN" for the specials.
    static int setDoubleAttribute(DOMElement* element, const std::string& name, double value);
    static int setBoolAttribute(DOMElement* element, const std::string& name, bool value);
    // Appends the text as CDATA to the parent. A "]]>" in the text ends one section after "]]" and
    // starts the next with ">", so the text comes back whole. 1 without a created document or parent.
    static int appendCData(const std::string& text, DOMElement* parent, XMLHandler* handler);

    // The text that setDoubleAttribute writes for a value.
    static std::string formatDouble(double value);
    // The number that getDoubleAttribute reads from a text (for attributes holding several numbers).
    static double parseDouble(const std::string& text);

private:
    // Serializes createdDocument into the target; false when the library failed or reported an
    // error (the message is on the error stream).
    bool serialize(XERCES_CPP_NAMESPACE::XMLFormatTarget& target);

    std::unique_ptr<XMLErrorHandler> errorHandler;
    std::unique_ptr<SchemaResolver> schemaResolver;
    std::unique_ptr<XERCES_CPP_NAMESPACE::SecurityManager> securityManager;   // library memory: freed before Terminate
    XERCES_CPP_NAMESPACE::DOMLSParser* builder = nullptr;
    XERCES_CPP_NAMESPACE::DOMLSSerializer* writer = nullptr;
    DOMDocument* parsedDocument = nullptr;    // belongs to the builder
    DOMDocument* createdDocument = nullptr;   // owned
    std::string baseDirectory;
    bool initialised = false;
};

// The handler of the Mechanism at the root of object's parent chain; null when the root is no
// Mechanism. Writers take the output document from it.
XMLHandler* findXMLHandler(const MetaObject& object);

// The opening of a section that a manager writes: appends the element name to root and declares
// the manager's namespace on it before any child is made (children take their parent's
// namespace). Without a namespace the write fails with "<type name> write error: No namespace
// provided." on std::cerr, unless lenient. Does nothing while xmlWriteError is set; gives it.
int appendSectionElement(const MetaObject& manager, const char* name, const std::string& namespaceUri,
                         bool lenient, DOMElement* root, DOMElement*& section);

// The reading step of building a model object from its element: for a null element
// xmlReadError becomes 1; otherwise, while xmlReadError is 0, it becomes read()'s result.
// Gives xmlReadError.
int readFromElement(const DOMElement* element, const std::function<int()>& read);

// "An error occured while creating the <typeName> <id> from XML." and a line end; the blank
// and the id are left out when the id is empty. Most classes print it to std::cerr.
void printCreationError(std::ostream& out, const std::string& typeName, const std::string& id);

}  // namespace VARNSDK
