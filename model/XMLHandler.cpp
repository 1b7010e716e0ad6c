// model/XMLHandler.cpp
#include "model/XMLHandler.h"

#include "files/FileReplacement.h"
#include "model/MetaObject.h"
#include "model/ModelNamespaces.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/parsers/DOMLSParserImpl.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUTF8Transcoder.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

XERCES_CPP_NAMESPACE_USE

namespace VARNSDK {

int xmlReadError = 0;
int xmlWriteError = 0;

Exception::Exception(int code)
    : code(code), message(code == 0 ? "Bad Schema Location" : "Unknown Error") {}

namespace {

using XmlText = std::u16string;
static_assert(sizeof(XMLCh) == sizeof(char16_t), "XMLCh is expected to be a 16-bit unit");

// Entity expansions one document may make. Model files use none; the cap stops an internal
// entity bomb ("billion laughs") long before it costs memory. Fixed, not a tuning knob.
constexpr XMLSize_t kEntityExpansionLimit = 10000;
// Elements nested deeper than this are refused before the document is built. The schema nests
// seven deep (Mechanism, ComponentSpaces, ComponentSpace, Elements, Bar, Line, Param); the
// margin keeps files of later versions readable, while the library's cost per element, which
// grows with the depth, stays small. Fixed, not a tuning knob.
constexpr unsigned kMaxElementDepth = 32;
// Attributes one element may carry, namespace declarations included, before the document is
// built. The schema gives an element at most ten; the library files each attribute by a walk
// through those filed before it, so an element costs the square of its count (40,000 took 12 s),
// and at this bound a crowded element costs about a millisecond. Fixed, not a tuning knob.
constexpr XMLSize_t kMaxElementAttributes = 256;
// Characters of text and attribute values a document may deliver beyond its own size in bytes.
// Only entities and defaulted attributes make a document deliver more than it holds; model files
// use neither, so this bounds what one large entity referenced many times may cost (the
// expansion count alone does not). Fixed, not a tuning knob.
constexpr XMLSize_t kExpandedTextAllowance = 1 << 20;
// The longest replacement text an entity may declare (characters). The text of an attribute is
// expanded whole before the builder sees it, so the expansions of a document are bounded by
// their count times this length, which stays within the allowance above.
constexpr XMLSize_t kMaxEntityLength = kExpandedTextAllowance / kEntityExpansionLimit;
// Block size of the shared UTF-8 transcoder (bytes per conversion step).
constexpr XMLSize_t kTranscoderBlockSize = 16 * 1024;

// The UTF-8 transcoder of the static operations. Texts are converted explicitly as UTF-8, so
// the result does not depend on the locale. It lives while any handler lives (the library's
// memory manager goes with the last Terminate).
int gLiveHandlers = 0;
XMLTranscoder* gUtf8 = nullptr;

std::string gDefaultSchemaDirectory;

const XMLCh* asXml(const XmlText& text) { return reinterpret_cast<const XMLCh*>(text.c_str()); }

std::string fromXml(const XMLCh* text) {
    if (!text || !*text) return std::string();
    try {
        TranscodeToStr utf8(text, gUtf8);
        return std::string(reinterpret_cast<const char*>(utf8.str()), utf8.length());
    } catch (const XMLException&) {
        return std::string();
    }
}

// The UTF-8 text as XML characters; false when the bytes are not UTF-8.
bool toXml(const std::string& text, XmlText& out) {
    out.clear();
    if (text.empty()) return true;
    try {
        TranscodeFromStr utf16(reinterpret_cast<const XMLByte*>(text.data()), text.size(), gUtf8);
        out.assign(reinterpret_cast<const char16_t*>(utf16.str()), utf16.length());
        return true;
    } catch (const XMLException&) {
        return false;
    }
}

// A name given by the model code (always plain ASCII).
XmlText xmlName(const std::string& name) { return XmlText(name.begin(), name.end()); }

// Leaves out the characters XML 1.0 forbids (most control characters, U+FFFE, U+FFFF, unpaired
// surrogates): the serializer would write them raw into a file no parser accepts.
XmlText withoutForbiddenCharacters(const XmlText& text) {
    XmlText kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const XMLCh unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
            XMLChar1_0::isXMLChar(unit, text[i + 1])) {
            kept += text[i];
            kept += text[++i];
        } else if (XMLChar1_0::isXMLChar(unit)) {
            kept += unit;
        }
    }
    return kept;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The element's own name without prefix, as the readers match tags.
const XMLCh* localNameOf(const DOMElement* element) {
    const XMLCh* local = element->getLocalName();
    return local ? local : element->getTagName();
}

const DOMElement* nextElementNamed(const DOMNode* node, const XmlText& tag) {
    for (; node; node = node->getNextSibling()) {
        if (node->getNodeType() != DOMNode::ELEMENT_NODE) continue;
        const DOMElement* element = static_cast<const DOMElement*>(node);
        if (XMLString::equals(localNameOf(element), asXml(tag))) return element;
    }
    return nullptr;
}

bool isTextNode(const DOMNode* node) {
    return node->getNodeType() == DOMNode::TEXT_NODE || node->getNodeType() == DOMNode::CDATA_SECTION_NODE;
}

std::string programDirectory() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return ".";
    const std::string program(path, static_cast<std::size_t>(length));
    const std::string::size_type slash = program.rfind('/');
    return slash == std::string::npos ? "." : program.substr(0, slash);
}

// The last path segment of a location, whether it is a path with "/" or "\" or a URL.
std::string lastSegment(const std::string& location) {
    const std::string::size_type separator = location.find_last_of("/\\");
    return separator == std::string::npos ? location : location.substr(separator + 1);
}

bool isRegularFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A source that never opens: the parser then reports that it could not open the location,
// which parse turns into Exception(0), and nothing is fetched.
class RefusedInputSource : public InputSource {
public:
    explicit RefusedInputSource(const XMLCh* systemId) { setSystemId(systemId); }
    BinInputStream* makeStream() const override { return nullptr; }
};

// A document the builder refuses while it is read: the message says why.
class RefusedDocument : public std::exception {
public:
    explicit RefusedDocument(std::string reason) : reason_(std::move(reason)) {}
    const char* what() const noexcept override { return reason_.c_str(); }

private:
    std::string reason_;
};

// The library's document builder, bounded while it reads: an element nested too deep or with
// too many attributes, an entity too long and text past the document's allowance are refused as
// the library reports them, before they join the document, so a hostile file costs neither the
// time of a deep tree or a crowded element nor the memory of expansions.
class BoundedParser : public DOMLSParserImpl {
public:
    BoundedParser() : DOMLSParserImpl(nullptr, XMLPlatformUtils::fgMemoryManager) {}

    // Starts the bounds of one document that may deliver allowedUnits characters.
    void startBounds(XMLSize_t allowedUnits) {
        depth_ = 0;
        deliveredUnits_ = 0;
        allowedUnits_ = allowedUnits;
    }

    void startElement(const XMLElementDecl& declaration, const unsigned int uriId, const XMLCh* const prefix,
                      const RefVectorOf<XMLAttr>& attributes, const XMLSize_t attributeCount, const bool isEmpty,
                      const bool isRoot) override {
        if (++depth_ > kMaxElementDepth)
            throw RefusedDocument("elements are nested deeper than " + std::to_string(kMaxElementDepth));
        if (attributeCount > kMaxElementAttributes)
            throw RefusedDocument("an element has more than " + std::to_string(kMaxElementAttributes) + " attributes");
        for (XMLSize_t i = 0; i < attributeCount; ++i) deliver(XMLString::stringLen(attributes.elementAt(i)->getValue()));
        DOMLSParserImpl::startElement(declaration, uriId, prefix, attributes, attributeCount, isEmpty, isRoot);
        if (isEmpty) --depth_;
    }
    void endElement(const XMLElementDecl& declaration, const unsigned int uriId, const bool isRoot,
                    const XMLCh* const prefix) override {
        --depth_;
        DOMLSParserImpl::endElement(declaration, uriId, isRoot, prefix);
    }
    void docCharacters(const XMLCh* const characters, const XMLSize_t length, const bool cdata) override {
        deliver(length);
        DOMLSParserImpl::docCharacters(characters, length, cdata);
    }
    void ignorableWhitespace(const XMLCh* const characters, const XMLSize_t length, const bool cdata) override {
        deliver(length);
        DOMLSParserImpl::ignorableWhitespace(characters, length, cdata);
    }
    void entityDecl(const DTDEntityDecl& declaration, const bool isParameterEntity, const bool isIgnored) override {
        if (declaration.getValueLen() > kMaxEntityLength)
            throw RefusedDocument("an entity is longer than " + std::to_string(kMaxEntityLength) + " characters");
        DOMLSParserImpl::entityDecl(declaration, isParameterEntity, isIgnored);
    }
    void docComment(const XMLCh* const comment) override {
        deliver(XMLString::stringLen(comment));
        DOMLSParserImpl::docComment(comment);
    }
    void docPI(const XMLCh* const target, const XMLCh* const data) override {
        deliver(XMLString::stringLen(target) + XMLString::stringLen(data));
        DOMLSParserImpl::docPI(target, data);
    }

private:
    void deliver(XMLSize_t units) {
        deliveredUnits_ += units;
        if (deliveredUnits_ > allowedUnits_)
            throw RefusedDocument("it expands to more than " + std::to_string(allowedUnits_) +
                                  " characters");
    }

    unsigned depth_ = 0;
    XMLSize_t deliveredUnits_ = 0;
    XMLSize_t allowedUnits_ = 0;
};

// The characters a file may deliver: its size in bytes and the allowance for expansions.
XMLSize_t allowedUnitsOf(const std::string& fileName) {
    struct stat status;
    const XMLSize_t size = stat(fileName.c_str(), &status) == 0 ? static_cast<XMLSize_t>(status.st_size) : 0;
    return size + kExpandedTextAllowance;
}

// Writes the bytes to an open file; false with errno set when any step failed.
bool writeAll(FILE* file, const XMLByte* bytes, XMLSize_t length) {
    if (length && std::fwrite(bytes, 1, length, file) != length) return false;
    return std::fflush(file) == 0 && !std::ferror(file);
}

void reportWriteFailure(const std::string& target, const char* step) {
    std::cerr << "ERROR: cannot write " << target << ": " << step << ": " << std::strerror(errno) << std::endl;
}

// Writes in place: standard output, devices and other files that cannot be replaced.
int writeInPlace(FILE* file, const std::string& target, const XMLByte* bytes, XMLSize_t length) {
    if (!writeAll(file, bytes, length)) {
        reportWriteFailure(target, "write");
        return 1;
    }
    return 0;
}

// Serializes straight into an open file: the document is not first held whole in memory, a
// buffer that grew by copies as large as the file. The serializer hands over a few bytes at a
// time, so they are gathered here and go to the file in blocks. A failed write is kept, with its
// errno; finish writes what is left.
class FileFormatTarget : public XMLFormatTarget {
public:
    explicit FileFormatTarget(FILE* file) : file_(file) {}
    void writeChars(const XMLByte* const bytes, const XMLSize_t count, XMLFormatter* const) override {
        if (count > kBlock - used_) {
            flushBlock();
            if (count > kBlock) {
                put(bytes, count);
                return;
            }
        }
        std::memcpy(block_ + used_, bytes, count);
        used_ += count;
    }
    // False when any write failed, with errno set to its error.
    bool finish() {
        flushBlock();
        if (failed_) errno = errno_;
        return !failed_;
    }

private:
    static constexpr XMLSize_t kBlock = 64 * 1024;

    void flushBlock() {
        put(block_, used_);
        used_ = 0;
    }
    void put(const XMLByte* bytes, XMLSize_t count) {
        if (failed_ || count == 0) return;
        if (std::fwrite(bytes, 1, count, file_) != count) {
            failed_ = true;
            errno_ = errno;
        }
    }

    FILE* file_;
    XMLByte block_[kBlock];
    XMLSize_t used_ = 0;
    bool failed_ = false;
    int errno_ = 0;
};

}  // namespace

// Prints the library's messages and records them: any message fails the parse, and a
// location the parser could not open as a schema becomes Exception(0) after the parse
// (the library swallows exceptions thrown here).
class XMLErrorHandler : public DOMErrorHandler {
public:
    bool handleError(const DOMError& error) override {
        hadError = true;
        const std::string message = fromXml(error.getMessage());
        // A schema that cannot be opened is only a warning to the library; the model file
        // itself missing is a fatal error and is reported as such.
        if (error.getSeverity() == DOMError::DOM_SEVERITY_WARNING &&
            message.find("primary document entity") != std::string::npos) {
            badSchemaLocation = true;
            return true;
        }
        const char* severity = error.getSeverity() == DOMError::DOM_SEVERITY_WARNING ? "Warning at file "
                               : error.getSeverity() == DOMError::DOM_SEVERITY_ERROR ? "Error at file "
                                                                                     : "Fatal Error at file ";
        const DOMLocator* location = error.getLocation();
        std::cerr << severity << (location ? fromXml(location->getURI()) : std::string()) << ", line "
                  << (location ? location->getLineNumber() : 0) << ", char "
                  << (location ? location->getColumnNumber() : 0) << "\n"
                  << "  Message: " << message << "\n"
                  << std::endl;
        return true;
    }

    void clear() {
        hadError = false;
        badSchemaLocation = false;
    }

    bool hadError = false;
    bool badSchemaLocation = false;
};

// Maps every schema location whose last path segment is a schema file of the local directory
// to that file, and every other location to a source that never opens. Other resources
// (external DTDs and entities) are not resolved at all: with default resolution disabled the
// parser then leaves them unloaded.
class SchemaResolver : public DOMLSResourceResolver {
public:
    DOMLSInput* resolveResource(const XMLCh* resourceType, const XMLCh*, const XMLCh*, const XMLCh* systemId,
                                const XMLCh*) override {
        if (!XMLString::equals(resourceType, XMLUni::fgDOMXMLSchemaType)) return nullptr;
        XmlText localPath;
        InputSource* source = nullptr;
        if (toXml(localCopy(fromXml(systemId)), localPath) && !localPath.empty())
            source = new LocalFileInputSource(asXml(localPath));
        else
            source = new RefusedInputSource(systemId);
        return new Wrapper4InputSource(source, true);
    }

    // The schema file of the local directory that the location names by its last path
    // segment; empty when there is none.
    std::string localCopy(const std::string& location) const {
        const std::string name = lastSegment(location);
        const std::string local = directory + "/" + name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xsd") == 0 && isRegularFile(local)) return local;
        return std::string();
    }

    std::string directory;
};

XMLHandler::XMLHandler() : errorHandler(new XMLErrorHandler), schemaResolver(new SchemaResolver) {
    schemaResolver->directory = getDefaultSchemaDirectory();
    try {
        XMLPlatformUtils::Initialize("de_DE");
        initialised = true;
    } catch (const XMLException& error) {
        std::cerr << "Error during initialization: " << std::endl << fromXml(error.getMessage()) << std::endl;
        return;
    }
    if (gLiveHandlers++ == 0) gUtf8 = new XMLUTF8Transcoder(XMLUni::fgUTF8EncodingString, kTranscoderBlockSize);

    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
    builder = new BoundedParser;
    securityManager.reset(new SecurityManager);
    securityManager->setEntityExpansionLimit(kEntityExpansionLimit);
    DOMConfiguration* parserConfig = builder->getDomConfig();
    // "validate" after "validate-if-schema" keeps validating only documents that name a grammar.
    parserConfig->setParameter(XMLUni::fgDOMValidateIfSchema, true);
    parserConfig->setParameter(XMLUni::fgDOMDatatypeNormalization, true);
    parserConfig->setParameter(XMLUni::fgDOMValidate, true);
    parserConfig->setParameter(XMLUni::fgDOMNamespaces, true);
    parserConfig->setParameter(XMLUni::fgXercesSchema, true);
    parserConfig->setParameter(XMLUni::fgXercesSchemaFullChecking, true);
    // The schema's keys and unique ids are left to the readers, which name the id at fault, and
    // to outside validators: the parser reported no broken one of them, and matching them cost
    // it a fifth of a reading.
    parserConfig->setParameter(XMLUni::fgXercesIdentityConstraintChecking, false);
    // The readers walk elements and read text only where the schema allows text, so the blanks
    // between elements that the grammar ignores make no nodes: half the nodes of a file fewer.
    parserConfig->setParameter(XMLUni::fgDOMElementContentWhitespace, false);
    parserConfig->setParameter(XMLUni::fgDOMErrorHandler, static_cast<DOMErrorHandler*>(errorHandler.get()));
    // Nothing from outside the model file but our own schema files.
    parserConfig->setParameter(XMLUni::fgDOMResourceResolver, static_cast<DOMLSResourceResolver*>(schemaResolver.get()));
    parserConfig->setParameter(XMLUni::fgXercesLoadExternalDTD, false);
    parserConfig->setParameter(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    parserConfig->setParameter(XMLUni::fgXercesSecurityManager, securityManager.get());

    writer = static_cast<DOMImplementationLS*>(implementation)->createLSSerializer();
    DOMConfiguration* writerConfig = writer->getDomConfig();
    writerConfig->setParameter(XMLUni::fgDOMErrorHandler, static_cast<DOMErrorHandler*>(errorHandler.get()));
    // The serializer's own split would drop the "]]>"; appendCData never leaves one in a section.
    const std::pair<const XMLCh*, bool> writerFeatures[] = {
        {XMLUni::fgDOMWRTSplitCdataSections, true},
        {XMLUni::fgDOMWRTDiscardDefaultContent, true},
        {XMLUni::fgDOMWRTFormatPrettyPrint, true},
        {XMLUni::fgDOMWRTXercesPrettyPrint, false},   // plain indentation, no blank lines between sections
        {XMLUni::fgDOMWRTBOM, false},                 // no byte-order mark in a UTF-8 file
    };
    for (const auto& feature : writerFeatures)
        if (writerConfig->canSetParameter(feature.first, feature.second))
            writerConfig->setParameter(feature.first, feature.second);
}

XMLHandler::~XMLHandler() {
    if (!initialised) return;
    if (createdDocument) createdDocument->release();
    if (writer) writer->release();
    if (builder) builder->release();
    securityManager.reset();
    if (--gLiveHandlers == 0) {
        delete gUtf8;
        gUtf8 = nullptr;
    }
    XMLPlatformUtils::Terminate();
}

void XMLHandler::setSchemaDirectory(const std::string& directory) { schemaResolver->directory = directory; }

std::string XMLHandler::getSchemaDirectory() const { return schemaResolver->directory; }

void XMLHandler::setDefaultSchemaDirectory(const std::string& directory) { gDefaultSchemaDirectory = directory; }

std::string XMLHandler::getDefaultSchemaDirectory() {
    return gDefaultSchemaDirectory.empty() ? findSchemaDirectory(programDirectory()) : gDefaultSchemaDirectory;
}

std::string XMLHandler::findSchemaDirectory(const std::string& programFolder) {
    const std::string candidates[] = {programFolder + "/schema", programFolder + "/" KELO_SCHEMA_FROM_PROGRAM,
                                      KELO_SOURCE_SCHEMA_DIR};
    for (const std::string& directory : candidates)
        if (isRegularFile(directory + "/" + kMechanismSchemaFile)) return directory;
    return candidates[0];
}

int XMLHandler::parse(const std::string& fileName, const std::string& schemaLocation) {
    errorHandler->clear();
    int result = 0;
    const std::string::size_type slash = fileName.rfind('/');
    const std::string::size_type backslash = fileName.rfind('\\');
    if (slash != std::string::npos)
        baseDirectory = fileName.substr(0, slash + 1);
    else if (backslash != std::string::npos)
        baseDirectory = fileName.substr(0, backslash + 1);
    else
        baseDirectory = "./";
    if (!builder) return 1;

    XmlText name;
    if (!toXml(fileName, name)) return 1;
    try {
        if (!schemaLocation.empty()) {
            // Loaded from the local copy directly: the library would resolve this location
            // as a plain document, which the resolver leaves unloaded.
            XmlText localPath;
            if (!toXml(schemaResolver->localCopy(schemaLocation), localPath) || localPath.empty())
                throw Exception(0);
            Wrapper4InputSource schema(new LocalFileInputSource(asXml(localPath)), true);
            if (!builder->loadGrammar(&schema, Grammar::SchemaGrammarType, true) && !errorHandler->hadError)
                throw Exception(0);
            builder->getDomConfig()->setParameter(XMLUni::fgXercesUseCachedGrammarInParse, true);
        }
        if (errorHandler->badSchemaLocation) throw Exception(0);
        builder->resetDocumentPool();
        parsedDocument = nullptr;
        // A local file, never a URL: the model file is not fetched from anywhere.
        Wrapper4InputSource input(new LocalFileInputSource(asXml(name)), true);
        static_cast<BoundedParser*>(builder)->startBounds(allowedUnitsOf(fileName));
        parsedDocument = builder->parse(&input);
    } catch (const RefusedDocument& refusal) {
        std::cerr << "ERROR: cannot read " << fileName << ": " << refusal.what() << std::endl;
        parsedDocument = nullptr;
        result = 1;
    } catch (const OutOfMemoryException&) {
        std::cerr << "ERROR: cannot read " << fileName << ": out of memory" << std::endl;
        parsedDocument = nullptr;
        result = 1;
    } catch (const std::bad_alloc&) {
        std::cerr << "ERROR: cannot read " << fileName << ": out of memory" << std::endl;
        parsedDocument = nullptr;
        result = 1;
    } catch (const XMLException& error) {
        std::cerr << "Exception message is: " << std::endl << fromXml(error.getMessage()) << std::endl;
        result = 1;
    } catch (const DOMException& error) {
        std::cerr << "Exception message is: " << std::endl << fromXml(error.getMessage()) << std::endl;
        result = 1;
    }
    if (errorHandler->badSchemaLocation) throw Exception(0);
    if (!parsedDocument || errorHandler->hadError) result = 1;
    return result;
}

bool XMLHandler::serialize(XMLFormatTarget& target) {
    DOMLSOutput* output = static_cast<DOMImplementationLS*>(DOMImplementationRegistry::getDOMImplementation(u"LS"))
                              ->createLSOutput();
    output->setEncoding(XMLUni::fgUTF8EncodingString);
    output->setByteStream(&target);
    bool serialized = false;
    try {
        serialized = writer->write(createdDocument, output);
    } catch (const XMLException& error) {
        std::cerr << "Exception message is: " << std::endl << fromXml(error.getMessage()) << std::endl;
    } catch (const DOMException& error) {
        std::cerr << "Exception message is: " << std::endl << fromXml(error.getMessage()) << std::endl;
    }
    output->release();
    return serialized && !errorHandler->hadError;
}

int XMLHandler::write(const std::string& target) {
    if (!writer || !createdDocument) return 1;
    errorHandler->clear();
    const char* const notSerialized = ": the document could not be serialized";
    MemBufFormatTarget buffer;
    if (target == "@stdout") {
        if (!serialize(buffer)) {
            std::cerr << "ERROR: cannot write " << target << notSerialized << std::endl;
            return 1;
        }
        return writeInPlace(stdout, target, buffer.getRawBuffer(), buffer.getLen());
    }
    FileReplacement out(target);
    if (!out.file()) {
        reportWriteFailure(target, "open");
        return 1;
    }
    bool serialized = false;
    if (out.writesInPlace()) {
        // Straight into the target (a device, a pipe): only a whole document goes there.
        serialized = serialize(buffer);
        if (serialized && writeInPlace(out.file(), target, buffer.getRawBuffer(), buffer.getLen()) != 0) return 1;
    } else {
        // Into the temporary: the serializer writes the file itself, the document never whole in memory.
        auto stream = std::make_unique<FileFormatTarget>(out.file());
        serialized = serialize(*stream);
        if (!stream->finish()) {
            reportWriteFailure(target, "write");
            return 1;
        }
    }
    if (!serialized) {
        std::cerr << "ERROR: cannot write " << target << notSerialized << std::endl;
        return 1;
    }
    if (!out.commit()) {
        reportWriteFailure(target, "write");
        return 1;
    }
    return 0;
}

int XMLHandler::getStringAttribute(const DOMElement* element, const std::string& name, std::string& out) {
    if (!element) return 1;
    const XmlText attributeName = xmlName(name);
    // An "xsi:" attribute counts only in the schema-instance namespace, as it is written: a file
    // that binds the prefix elsewhere must not hand its text on as our schema location.
    const DOMAttr* attribute =
        startsWith(name, "xsi:")
            ? element->getAttributeNodeNS(asXml(xmlName(kSchemaInstanceNamespace)),
                                          asXml(xmlName(name.substr(4))))
            : element->getAttributeNode(asXml(attributeName));
    if (!attribute) return 1;
    out = fromXml(attribute->getValue());
    return 0;
}

int XMLHandler::getIntAttribute(const DOMElement* element, const std::string& name, int& out) {
    std::string text;
    if (getStringAttribute(element, name, text)) return 1;
    // atoi's reading, without its undefined result out of range: the value is clamped.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return 0;
}

int XMLHandler::getDoubleAttribute(const DOMElement* element, const std::string& name, double& out) {
    std::string text;
    if (getStringAttribute(element, name, text)) return 1;
    out = parseDouble(text);
    return 0;
}

double XMLHandler::parseDouble(const std::string& text) {
    // atof's reading (leading blanks and "+" allowed, the longest number prefix, else 0), but
    // independent of the locale's decimal point. "INF", "-INF" and "NaN" are read too.
    const char* first = text.c_str();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t' || *first == '\n' || *first == '\r')) ++first;
    if (first < last && *first == '+' && first + 1 < last && first[1] != '-') ++first;
    double value = 0;
    if (std::from_chars(first, last, value, std::chars_format::general).ec != std::errc()) {
        // Out of range: atof gives the infinity or zero of the sign; anything else reads as 0.
        value = std::strtod(std::string(first, last).c_str(), nullptr);
        if (std::isnan(value)) value = 0;
    }
    return value;
}

int XMLHandler::getFloatAttribute(const DOMElement* element, const std::string& name, float& out) {
    double value = 0;
    if (getDoubleAttribute(element, name, value)) return 1;
    out = static_cast<float>(value);
    return 0;
}

int XMLHandler::getBoolAttribute(const DOMElement* element, const std::string& name, bool& out) {
    std::string text;
    if (getStringAttribute(element, name, text)) return 1;
    if (text == "true" || text == "1") {
        out = true;
        return 0;
    }
    if (text == "false" || text == "0") {
        out = false;
        return 0;
    }
    return 1;
}

int XMLHandler::firstChildElement(const DOMElement* parent, const std::string& tag, DOMElement*& out) {
    if (!parent) return 1;
    const DOMElement* found = nextElementNamed(parent->getFirstChild(), xmlName(tag));
    if (!found) return 1;
    out = const_cast<DOMElement*>(found);
    return 0;
}

int XMLHandler::nextSiblingElement(const std::string& tag, DOMElement*& element) {
    if (element) element = const_cast<DOMElement*>(nextElementNamed(element->getNextSibling(), xmlName(tag)));
    return 0;
}

void XMLHandler::childElementsByTag(const DOMElement* parent, const std::vector<const char*>& tags,
                                    std::vector<std::vector<DOMElement*>>& out) {
    out.assign(tags.size(), std::vector<DOMElement*>());
    if (!parent) return;
    std::vector<XmlText> names;
    names.reserve(tags.size());
    for (const char* tag : tags) names.push_back(xmlName(tag));
    for (const DOMNode* node = parent->getFirstChild(); node; node = node->getNextSibling()) {
        if (node->getNodeType() != DOMNode::ELEMENT_NODE) continue;
        const DOMElement* element = static_cast<const DOMElement*>(node);
        const XMLCh* local = localNameOf(element);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (XMLString::equals(local, asXml(names[i]))) {
                out[i].push_back(const_cast<DOMElement*>(element));
                break;
            }
        }
    }
}

int XMLHandler::getElementText(const DOMElement* element, std::string& out) {
    if (!element) return 0;
    const DOMNode* start = nullptr;
    for (const DOMNode* child = element->getFirstChild(); child && !start; child = child->getNextSibling())
        if (child->getNodeType() == DOMNode::CDATA_SECTION_NODE) start = child;
    for (const DOMNode* child = element->getFirstChild(); child && !start; child = child->getNextSibling())
        if (child->getNodeType() == DOMNode::TEXT_NODE) start = child;
    if (!start) return 0;
    XmlText text;
    for (const DOMNode* piece = start; piece && isTextNode(piece); piece = piece->getNextSibling())
        text += reinterpret_cast<const char16_t*>(piece->getNodeValue());
    out = fromXml(asXml(text));
    return 0;
}

int XMLHandler::createDocument(XMLHandler* handler, DOMElement*& root, const std::string& namespaceUri,
                               const std::string& rootName) {
    if (!handler) return 1;
    XmlText uri;
    if (!toXml(namespaceUri, uri)) return 1;
    const XmlText name = xmlName(rootName);
    DOMDocument* document = nullptr;
    try {
        DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"Core");
        document = implementation->createDocument(uri.empty() ? nullptr : asXml(uri), asXml(name), nullptr);
    } catch (const DOMException&) {
        return 1;
    }
    if (!document) return 1;
    if (handler->createdDocument) handler->createdDocument->release();
    handler->createdDocument = document;
    root = document->getDocumentElement();
    if (!uri.empty()) setStringAttribute(root, "xmlns", namespaceUri);
    return 0;
}

int XMLHandler::appendChildElement(const std::string& name, DOMElement*& out, XMLHandler* handler,
                                   DOMElement* parent) {
    if (!handler || !handler->createdDocument || !parent) return 1;
    const XmlText elementName = xmlName(name);
    try {
        DOMElement* element = handler->createdDocument->createElementNS(parent->getNamespaceURI(), asXml(elementName));
        if (!element || !parent->appendChild(element)) return 1;
        out = element;
    } catch (const DOMException&) {
        return 1;
    }
    return 0;
}

int XMLHandler::setStringAttribute(DOMElement* element, const std::string& name, const std::string& value) {
    if (!element) return 1;
    XmlText text;
    if (!toXml(value, text)) return 1;
    text = withoutForbiddenCharacters(text);
    const XmlText attributeName = xmlName(name);
    try {
        if (name == "xmlns") {
            // Move the element into the namespace it declares, so the serializer's namespace
            // fix-up writes the one declaration instead of a second, conflicting one.
            element->getOwnerDocument()->renameNode(element, text.empty() ? nullptr : asXml(text),
                                                    localNameOf(element));
            element->setAttributeNS(XMLUni::fgXMLNSURIName, asXml(attributeName), asXml(text));
        } else if (startsWith(name, "xmlns:")) {
            element->setAttributeNS(XMLUni::fgXMLNSURIName, asXml(attributeName), asXml(text));
        } else if (startsWith(name, "xsi:")) {
            element->setAttributeNS(asXml(xmlName(kSchemaInstanceNamespace)), asXml(attributeName), asXml(text));
        } else {
            element->setAttributeNS(nullptr, asXml(attributeName), asXml(text));
        }
    } catch (const DOMException&) {
        return 1;
    }
    return 0;
}

int XMLHandler::setTextAttribute(DOMElement* element, const std::string& name, const char* value) {
    return setStringAttribute(element, name, value ? value : "");
}

int XMLHandler::setIntAttribute(DOMElement* element, const std::string& name, int value) {
    return setStringAttribute(element, name, std::to_string(value));
}

int XMLHandler::setDoubleAttribute(DOMElement* element, const std::string& name, double value) {
    return setStringAttribute(element, name, formatDouble(value));
}

int XMLHandler::setBoolAttribute(DOMElement* element, const std::string& name, bool value) {
    return setStringAttribute(element, name, value ? "true" : "false");
}

int XMLHandler::appendCData(const std::string& text, DOMElement* parent, XMLHandler* handler) {
    if (!handler || !handler->createdDocument || !parent) return 1;
    XmlText content;
    if (!toXml(text, content)) return 1;
    content = withoutForbiddenCharacters(content);
    // "]]>" cannot stand inside a section: the first section ends after "]]", the next starts
    // with ">", and the reader joins adjacent sections again.
    try {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = content.find(u"]]>", start);
            const std::size_t length = end == XmlText::npos ? XmlText::npos : end + 2 - start;
            const XmlText piece = content.substr(start, length);
            DOMCDATASection* section = handler->createdDocument->createCDATASection(asXml(piece));
            if (!section || !parent->appendChild(section)) return 1;
            if (end == XmlText::npos) break;
            start = end + 2;
        }
    } catch (const DOMException&) {
        return 1;
    }
    return 0;
}

std::string XMLHandler::formatDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // The shortest digits that read back to the same double; fixed notation for decimal
    // exponents -5 to 15 (as "%g" would choose with 16 digits), exponent form beyond.
    char text[64];
    const std::to_chars_result scientific = std::to_chars(text, text + sizeof(text), value, std::chars_format::scientific);
    const std::string exponentForm(text, scientific.ptr);
    const int exponent = std::atoi(exponentForm.c_str() + exponentForm.find('e') + 1);
    if (exponent < -5 || exponent > 15) return exponentForm;
    const std::to_chars_result fixed = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed);
    return std::string(text, fixed.ptr);
}

int appendSectionElement(const MetaObject& manager, const char* name, const std::string& namespaceUri,
                         bool lenient, DOMElement* root, DOMElement*& section) {
    if (xmlWriteError) return xmlWriteError;
    xmlWriteError = XMLHandler::appendChildElement(name, section, findXMLHandler(manager), root);
    if (xmlWriteError) return xmlWriteError;
    if (!namespaceUri.empty()) {
        xmlWriteError = XMLHandler::setStringAttribute(section, "xmlns", namespaceUri);
    } else if (!lenient) {
        xmlWriteError = 1;
        std::cerr << manager.getTypeName() << " write error: No namespace provided." << std::endl;
    }
    return xmlWriteError;
}

int readFromElement(const DOMElement* element, const std::function<int()>& read) {
    if (!element)
        xmlReadError = 1;
    else if (xmlReadError == 0)
        xmlReadError = read();
    return xmlReadError;
}

void printCreationError(std::ostream& out, const std::string& typeName, const std::string& id) {
    out << "An error occured while creating the " << typeName;
    if (!id.empty()) out << " " << id;
    out << " from XML." << std::endl;
}

}  // namespace VARNSDK
