// network/plans/XmlWriter.cpp
#include "network/plans/XmlWriter.h"

#include "network/graph/cn_arg.h"
#include "network/plans/ev_base.h"

#include <boost/lexical_cast.hpp>

namespace {

// Streams a double with 16 significant digits, so that lexical_cast writes it at that precision.
struct Precision16 {
    double value;
};

std::ostream& operator<<(std::ostream& out, const Precision16& number)
{
    // Precision stays set on a stream, so the old value is put back. At 16 digits the sum 0.1 +
    // 0.2 is written as 0.3; 17 digits would give 0.30000000000000004.
    const std::streamsize old = out.precision(16);
    out << number.value;
    out.precision(old);
    return out;
}

}  // namespace

void XmlObjectCollection::add(const cn_element* element)
{
    // The set orders by pointer value, so the order of the written objects can differ between
    // runs.
    if (element != nullptr)
        objects_.insert(element);
}

XmlWriter::XmlWriter(std::ostream& out, bool indent) : chain_(std::make_shared<Chain>())
{
    chain_->out = &out;
    chain_->indent = indent;
}

XmlWriter::XmlWriter(std::shared_ptr<Chain> chain, std::list<Buffer>::iterator buffer, int baseDepth)
    : baseDepth_(baseDepth), buffer_(buffer), hasBuffer_(true), nested_(true), chain_(std::move(chain))
{
}

XmlWriter::~XmlWriter()
{
    close();
}

std::ostream& XmlWriter::stream()
{
    // Before the first openChild there are no buffers and text goes straight out. Later a writer
    // writes through only while its buffer is first and flushChain has already emptied it; other
    // text has to wait, or it would overtake earlier parts of the document.
    if (chain_->pending.empty() || !hasBuffer_)
        return *chain_->out;
    if (buffer_ == chain_->pending.begin() && chain_->live)
        return *chain_->out;
    return buffer_->text;
}

void XmlWriter::writeIndent()
{
    if (!chain_->indent)
        return;
    for (int i = 0; i < level(); ++i)
        stream() << "  ";
}

void XmlWriter::startElement(const std::string& name)
{
    if (!stack_.empty()) {
        Element& open = stack_.back();
        if (!open.startClosed) {
            stream() << ">\n";
            open.startClosed = true;
        }
        open.hasChildren = true;
    }
    // The push comes before the indent because level() counts the new element: with baseDepth_ 0,
    // a second open element has level 1 and gets two spaces.
    stack_.push_back(Element{name, false, false});
    writeIndent();
    stream() << "<" << name;
}

void XmlWriter::attribute(const std::string& name, const std::string& value)
{
    // Must be called while the element's start tag is still open, before a child element,
    // openChild or endElement.
    stream() << " " << name << "=\"" << escapeAttribute(value) << "\"";
}

int XmlWriter::endElement()
{
    if (stack_.empty())
        return 0;
    const Element& open = stack_.back();
    if (!open.startClosed) {
        stream() << "/>\n";
    } else {
        if (open.hasChildren)
            writeIndent();
        stream() << "</" << open.name << ">\n";
    }
    // Popped last, since open refers into stack_ and writeIndent needs the element's own level.
    stack_.pop_back();
    return 0;
}

std::unique_ptr<XmlWriter> XmlWriter::openChild()
{
    // The nested writer starts with an empty stack and cannot close this tag itself.
    if (!stack_.empty() && !stack_.back().startClosed) {
        stream() << ">\n";
        stack_.back().startClosed = true;
    }
    // Two buffers at the writer's place: the nested writer's, then the one this writer goes on in.
    std::list<Buffer>& pending = chain_->pending;
    // List iterators survive changes elsewhere in the list, so writers can keep them. If this
    // writer is in A and the list is A, Z, it becomes A, child, mine, Z, with A finished.
    auto where = pending.begin();
    if (!pending.empty() && hasBuffer_) {
        buffer_->done = true;
        where = std::next(buffer_);
    }
    auto mine = pending.emplace(where);
    auto childBuffer = pending.emplace(mine);
    buffer_ = mine;
    hasBuffer_ = true;
    return std::unique_ptr<XmlWriter>(new XmlWriter(chain_, childBuffer, level() + 1));
}

void XmlWriter::close()
{
    // Elements still open are not ended here; the nested writer's endElement calls must come
    // first.
    if (!nested_ || closed_)
        return;
    closed_ = true;
    buffer_->done = true;
    flushChain();
}

void XmlWriter::flushChain()
{
    std::list<Buffer>& pending = chain_->pending;
    // Finished buffers leave from the front until an unfinished one is met. A writer that closes
    // behind an unfinished buffer is only marked done, and a later flush writes its text.
    while (!pending.empty()) {
        Buffer& front = pending.front();
        *chain_->out << front.text.str();
        // An unfinished front buffer stays in the list, so without this the next flush would write
        // its text again.
        front.text.str(std::string());
        if (!front.done) {
            chain_->live = true;
            return;
        }
        pending.pop_front();
        chain_->live = false;
    }
    chain_->live = false;
}

std::string XmlWriter::escapeAttribute(const std::string& value)
{
    std::string escaped;
    escaped.reserve(value.size());
    // One pass over the input, so the ampersand of an inserted entity is not escaped again.
    for (char c : value) {
        switch (c) {
        case '"': escaped += "&quot;"; break;
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

std::string XmlWriter::writeDouble(double value)
{
    return boost::lexical_cast<std::string>(Precision16{value});
}

void XmlWriter::writeParameter(XmlWriter& writer, const cn_element* element)
{
    if (element == nullptr)
        return;
    writer.startElement("parameter");
    const auto* arg = element->getKind() == cnKindArg ? static_cast<const cn_arg*>(element) : nullptr;
    if (arg != nullptr && arg->isConst())
        writer.attribute("value", writeDouble(arg->getValue()));
    else
        writer.attribute("id", element->getName());
    writer.endElement();
}

void XmlWriter::writeExtId(XmlWriter& writer, const XmlExtIdTables* tables, XmlExtIdTable which,
                           const std::string& name)
{
    if (tables == nullptr)
        return;
    const std::map<std::string, std::string>& table =
        which == xmlExtIdArgs ? tables->args : which == xmlExtIdVertices ? tables->vertices : tables->planes;
    auto found = table.find(name);
    if (found != table.end())
        writer.attribute("extid", found->second);
}

void XmlWriter::writeObject(XmlWriter& writer, const cn_element* element, const XmlExtIdTables* tables,
                            bool withValues)
{
    // Vertices, directions and planes of spatial networks would be written here too; no spatial
    // element exists in this system, so their kinds never reach this point.
    if (element == nullptr || element->getKind() != cnKindArg)
        return;
    const auto* arg = static_cast<const cn_arg*>(element);
    // Constants need no entry, because writeParameter puts their value in place of an id.
    if (arg->isConst())
        return;
    // A std::string must not be built from a null pointer.
    const std::string name = element->getName() != nullptr ? element->getName() : "";
    writer.startElement("arg");
    writer.attribute("id", name);
    writeExtId(writer, tables, xmlExtIdArgs, name);
    if (withValues)
        writer.attribute("value", writeDouble(arg->getValue()));
    writer.endElement();
}

int writeXmlPlan(XmlWriter& writer, XmlObjectCollection& ids, const std::vector<ev_base*>& steps)
{
    writer.startElement("plan");
    // The objects section comes first in the document but is written last, once the steps have
    // named every object they use.
    std::unique_ptr<XmlWriter> objects;
    if (ids.withObjects)
        objects = writer.openChild();
    // If objects is open, the entries collect in the buffer behind it.
    writer.startElement("entries");
    int entries = 0;
    for (ev_base* step : steps)
        if (step != nullptr)
            entries += step->writeXml(writer, ids);
    writer.endElement();
    if (objects) {
        objects->startElement("objects");
        for (const cn_element* element : ids.objects())
            XmlWriter::writeObject(*objects, element, ids.extIds, ids.withValues);
        objects->endElement();
        // Releases the objects text first, then the entries held back behind it, provided no
        // earlier buffer is unfinished.
        objects->close();
    }
    writer.endElement();
    return entries;
}
