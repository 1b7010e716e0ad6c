// network/plans/XmlWriter.h
//
// XmlWriter: the small XML writer that evaluation plans write themselves with (not the model
// file's XML layer). It writes text straight into an output stream, indents, and hands out nested
// writers whose text lands at an earlier place of the document than the parent's later text: a
// plan opens its "objects" section first and fills it after the entries have named the objects.
// Writers of one document share an output chain of pending buffers; a nested writer must be
// closed (close() or destruction) before the document is complete.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

class cn_element;
class ev_base;

// External ids of exported objects by object name, one table per kind of object.
struct XmlExtIdTables {
    std::map<std::string, std::string> args;
    std::map<std::string, std::string> vertices;
    std::map<std::string, std::string> planes;
};
enum XmlExtIdTable { xmlExtIdArgs, xmlExtIdVertices, xmlExtIdPlanes };

// The objects a plan's steps refer to, each once, in an order by identity. The steps register
// their objects here while they write themselves; the plan writes the "objects" section from it.
class XmlObjectCollection {
public:
    void add(const cn_element* element);   // null is ignored; a repeat changes nothing
    bool contains(const cn_element* element) const { return objects_.count(element) != 0; }
    const std::set<const cn_element*>& objects() const { return objects_; }

    bool withObjects = false;   // the document gets an "objects" section
    bool withValues = false;    // objects are written with their values
    const XmlExtIdTables* extIds = nullptr;   // not owned; null: no "extid" attributes

private:
    std::set<const cn_element*> objects_;
};

class XmlWriter {
public:
    XmlWriter(std::ostream& out, bool indent);   // a writer of a new document; out must outlive it
    ~XmlWriter();                                // a nested writer closes itself
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    void startElement(const std::string& name);   // closes an open start tag of the parent first
    void attribute(const std::string& name, const std::string& value);   // value escaped
    int endElement();                              // "/>" without children; gives 0
    // A writer whose text lands here, before anything the parent writes from now on. The caller
    // owns it; close it when its text is complete.
    std::unique_ptr<XmlWriter> openChild();
    void close();                                  // nested writers only; a repeat does nothing

    // '"' -> "&quot;", '&' -> "&amp;", '<' -> "&lt;"; everything else unchanged.
    static std::string escapeAttribute(const std::string& value);
    // 16 significant digits, default floating format; Boost's bad_lexical_cast on failure.
    static std::string writeDouble(double value);
    // A "parameter" element: "value" for a constant scalar argument, else "id" with the name.
    static void writeParameter(XmlWriter& writer, const cn_element* element);
    // The "extid" attribute when the tables exist and the selected one maps the name.
    static void writeExtId(XmlWriter& writer, const XmlExtIdTables* tables, XmlExtIdTable which,
                           const std::string& name);
    // One empty element of the "objects" section by element kind: "arg" for a non-constant
    // scalar argument; other kinds write nothing.
    static void writeObject(XmlWriter& writer, const cn_element* element, const XmlExtIdTables* tables,
                            bool withValues);

private:
    struct Buffer {
        std::ostringstream text;
        bool done = false;
    };
    // Shared by a writer and all its nested writers.
    struct Chain {
        std::ostream* out = nullptr;
        bool indent = false;
        std::list<Buffer> pending;   // in document order
        bool live = false;           // the first pending buffer is copied and written through
    };
    struct Element {
        std::string name;
        bool hasChildren = false;
        bool startClosed = false;
    };

    XmlWriter(std::shared_ptr<Chain> chain, std::list<Buffer>::iterator buffer, int baseDepth);
    std::ostream& stream();
    void writeIndent();
    int level() const { return baseDepth_ + int(stack_.size()) - 1; }
    void flushChain();

    int baseDepth_ = 0;
    std::vector<Element> stack_;
    std::list<Buffer>::iterator buffer_;
    bool hasBuffer_ = false;
    bool nested_ = false;
    bool closed_ = false;
    std::shared_ptr<Chain> chain_;
};

// A whole plan document: "plan" holding "entries" with every step's elements in order and, when
// the collection asks for it, an "objects" section before them, filled after the steps named
// their objects. Gives the number of "entry" elements the steps wrote.
int writeXmlPlan(XmlWriter& writer, XmlObjectCollection& ids, const std::vector<ev_base*>& steps);
