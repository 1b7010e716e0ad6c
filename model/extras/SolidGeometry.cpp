// model/extras/SolidGeometry.cpp
#include "model/extras/SolidGeometry.h"

#include "model/extras/GeometryHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace VARNSDK {
namespace SHAPES {

namespace {

// True when path lies inside folder (both absolute and free of "." and ".." parts).
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Whole parts are compared, not characters, so for the folder /data/a the path /data/ab/m.obj
    // fails at the third part ("ab" against "a"), where a text prefix test would accept it. The
    // folder itself also counts as inside.
    auto part = path.begin();
    for (auto folderPart = folder.begin(); folderPart != folder.end(); ++folderPart, ++part) {
        // A trailing separator gives an empty last part, which every path inside matches.
        if (folderPart->empty()) continue;
        // The end test must come first: a path shorter than the folder runs out of parts here, and
        // its end iterator may not be dereferenced.
        if (part == path.end() || *part != *folderPart) return false;
    }
    return true;
}

// Reads a regular file of at most maxBytes into text. An open that would block (a pipe) is not
// waited for. Gives 0, or the reason for refusing it.
enum class FileRead { Read, NotFound, NotRegular, TooLarge };
// What text holds afterwards depends on the result: NotFound returns before text is touched,
// NotRegular leaves it empty, and TooLarge may leave a partly read file in it, which the caller
// has to drop.
FileRead readRegularFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Any failed open ends here, a missing permission as well as a missing file, so callers report
    // both as not found.
    if (descriptor < 0) return FileRead::NotFound;
    // The checks run on the opened file, so the name cannot be swapped for another between them.
    struct stat status {};
    FileRead result = FileRead::Read;
    // A directory can be opened for reading too, so it is this test that turns it away. A failed
    // fstat counts as not regular, because nothing is then known about the file.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        result = FileRead::NotRegular;
    else if (static_cast<unsigned long long>(status.st_size) > maxBytes)
        result = FileRead::TooLarge;
    text.clear();
    char buffer[65536];
    // After a refusal above, the loop is skipped rather than the function left, so the one close
    // below serves every path once the file is open.
    while (result == FileRead::Read) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count <= 0) break;
        text.append(buffer, static_cast<std::size_t>(count));
        // The test follows the append, so text can exceed maxBytes by at most one buffer (65536
        // bytes) before the loop ends.
        if (text.size() > maxBytes) result = FileRead::TooLarge;   // it grew while being read
    }
    ::close(descriptor);
    return result;
}

}  // namespace

std::string locationName(int location) {
    switch (location) {
    case LocationXY: return "xy";
    case LocationYZ: return "yz";
    default: return "";
    }
}

// Failure is the nonzero value, as with the XML calls, which lets readXml chain this after reading
// the attribute with a plain "||".
int locationFromName(const std::string& name, int& out) {
    if (name == "xy") {
        out = LocationXY;
    } else if (name == "yz") {
        out = LocationYZ;
    } else {
        return 1;
    }
    return 0;
}

// Geometry3D ------------------------------------------------------------------------------------

Geometry3D::Geometry3D(const TrackedRef<MetaObject>& parent, const std::string& id, int location,
                       bool createdByScript, double originx, double originy, double originz)
    : Geometry(parent, id, createdByScript), location(location), originx(originx), originy(originy), originz(originz) {}

// Reading is left to the derived constructors: their bodies run after the in-class defaults of
// their own fields are set, so values read there are not overwritten by those defaults.
Geometry3D::Geometry3D(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Geometry(element, parent, lenient) {}

Geometry3D::Geometry3D(const TrackedRef<MetaObject>& parent, const Geometry3D& source)
    : Geometry(parent, source),
      location(source.location),
      originx(source.originx),
      originy(source.originy),
      originz(source.originz) {}

// Each concrete class overrides this with its own type. Without an override, a derived object
// would be copied through this one and lose its own fields and its transformScript.
Geometry* Geometry3D::copyTo(const TrackedRef<MetaObject>& newParent) const { return new Geometry3D(newParent, *this); }

void Geometry3D::print(std::ostream& out) const {
    Geometry::print(out);
    out << "origin=" << originx << "," << originy << "," << originz << " location=";
    const std::string name = locationName(location);
    if (!name.empty()) out << name << " ";
}

// Derived writers call this first and add their attributes to the same xmlElement only when it
// gives 0.
int Geometry3D::writeXml(DOMElement* parentElement, bool lenient) {
    if (Geometry::writeXml(parentElement, lenient)) return xmlWriteError;
    const std::string name = locationName(location);
    if (!name.empty()) xmlWriteError = XMLHandler::setStringAttribute(xmlElement, "location", name);
    if (xmlWriteError) return xmlWriteError;
    // Each coordinate in the exact form of every other number of the file.
    xmlWriteError = XMLHandler::setStringAttribute(xmlElement, "origin",
                                                   XMLHandler::formatDouble(originx) + "," +
                                                       XMLHandler::formatDouble(originy) + "," +
                                                       XMLHandler::formatDouble(originz));
    return xmlWriteError;
}

// The lenient flag is not used at this level: "location" and "origin" stay required, and an
// unknown location fails, even in a lenient read.
int Geometry3D::readXml(const DOMElement* element, bool) {
    xmlReadError = Geometry::readXml(element);
    if (xmlReadError) return xmlReadError;
    std::string text;
    // The "||" looks up the name only when the attribute was read, and it reduces any error code
    // to 1. An unknown name leaves location at its former value.
    xmlReadError = XMLHandler::getStringAttribute(element, "location", text) || locationFromName(text, location);
    if (xmlReadError) return xmlReadError;
    xmlReadError = XMLHandler::getStringAttribute(element, "origin", text);
    if (xmlReadError) return xmlReadError;
    // x before the first comma, y between the first and the last, z after the last.
    const std::string::size_type first = text.find(',');
    // Searching from both ends tells the three forms apart. "1,2,3" has commas at 1 and 3 and
    // gives 1, 2 and 3; "1,2" has first equal to last and gives 1, 2 and 2; "5" gives 5 three
    // times. With "1,2,3,4" the middle text passed on for y is "2,3".
    const std::string::size_type last = text.rfind(',');
    if (first == std::string::npos) {
        originx = originy = originz = XMLHandler::parseDouble(text);
    } else if (first == last) {
        originx = XMLHandler::parseDouble(text.substr(0, first));
        originy = originz = XMLHandler::parseDouble(text.substr(first + 1));
    } else {
        originx = XMLHandler::parseDouble(text.substr(0, first));
        originy = XMLHandler::parseDouble(text.substr(first + 1, last - first - 1));
        originz = XMLHandler::parseDouble(text.substr(last + 1));
    }
    return xmlReadError;
}

// Cylinder --------------------------------------------------------------------------------------

Cylinder::Cylinder(const TrackedRef<MetaObject>& parent, const std::string& id, int location, bool createdByScript,
                   double height, double radius, double originx, double originy, double originz)
    : Geometry3D(parent, id, location, createdByScript, originx, originy, originz), height(height), radius(radius) {
    // The kind is an inherited member, so it cannot stand in the initialiser list and is set in
    // the body; each of the three constructors has to do this itself.
    kind = CylinderKind;
}

Cylinder::Cylinder(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Geometry3D(element, parent, lenient) {
    kind = CylinderKind;
    // The lambda calls Cylinder's own readXml, which reads the base attributes before its own, so
    // the base constructor need not have read them.
    readClassPart(element, "Cylinder", [&] { return readXml(element, lenient); });
}

Cylinder::Cylinder(const TrackedRef<MetaObject>& parent, const Cylinder& source)
    : Geometry3D(parent, source), height(source.height), radius(source.radius) {
    kind = CylinderKind;
}

std::string Cylinder::getTypeName(int) const { return "Cylinder"; }

Geometry* Cylinder::copyTo(const TrackedRef<MetaObject>& newParent) const { return new Cylinder(newParent, *this); }

void Cylinder::print(std::ostream& out) const {
    Geometry3D::print(out);
    out << "height=" << height << " radius=" << radius << std::endl;
}

int Cylinder::writeXml(DOMElement* parentElement, bool lenient) {
    if (Geometry3D::writeXml(parentElement, lenient)) return xmlWriteError;
    return setDoubles(xmlElement, {{"height", height}, {"radius", radius}});
}

// The plane decides which dimension drives which scale: the radius goes to sx in xy but to sy in
// yz. In yz the two statements are joined directly, the height first, with no separator added
// here.
std::string Cylinder::transformScript() const {
    switch (location) {
    case LocationXY: return scaleStatement(id, "radius", "sx");
    case LocationYZ: return scaleStatement(id, "height", "sx") + scaleStatement(id, "radius", "sy");
    default: return "";
    }
}

// The base part is stored before the own values are read, so a failure at "height" or "radius"
// leaves the new location and origin in place.
int Cylinder::readXml(const DOMElement* element, bool lenient) {
    if (Geometry3D::readXml(element, lenient)) return xmlReadError;
    return getDoubles(element, {{"height", &height}, {"radius", &radius}});
}

// Box -------------------------------------------------------------------------------------------

Box::Box(const TrackedRef<MetaObject>& parent, const std::string& id, int location, bool createdByScript, double height,
         double width, double length, double originx, double originy, double originz)
    : Geometry3D(parent, id, location, createdByScript, originx, originy, originz),
      height(height),
      width(width),
      length(length) {
    kind = BoxKind;
}

Box::Box(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Geometry3D(element, parent, lenient) {
    kind = BoxKind;
    readClassPart(element, "Box", [&] { return readXml(element, lenient); });
}

Box::Box(const TrackedRef<MetaObject>& parent, const Box& source)
    : Geometry3D(parent, source), height(source.height), width(source.width), length(source.length) {
    kind = BoxKind;
}

std::string Box::getTypeName(int) const { return "Box"; }

Geometry* Box::copyTo(const TrackedRef<MetaObject>& newParent) const { return new Box(newParent, *this); }

void Box::print(std::ostream& out) const {
    Geometry3D::print(out);
    out << "height=" << height << " width=" << width << " length=" << length << std::endl;
}

int Box::writeXml(DOMElement* parentElement, bool lenient) {
    if (Geometry3D::writeXml(parentElement, lenient)) return xmlWriteError;
    return setDoubles(xmlElement, {{"height", height}, {"width", width}, {"length", length}});
}

// The height drives sy in both planes, so it is kept for any other location value as well, where a
// Cylinder gives no statement at all.
std::string Box::transformScript() const {
    switch (location) {
    case LocationXY: return scaleStatement(id, "width", "sx") + scaleStatement(id, "height", "sy");
    case LocationYZ: return scaleStatement(id, "length", "sx") + scaleStatement(id, "height", "sy");
    default: return scaleStatement(id, "height", "sy");
    }
}

// As in Cylinder, the base attributes come first and a failure there leaves the three dimensions
// untouched.
int Box::readXml(const DOMElement* element, bool lenient) {
    if (Geometry3D::readXml(element, lenient)) return xmlReadError;
    return getDoubles(element, {{"height", &height}, {"width", &width}, {"length", &length}});
}

// Mesh ------------------------------------------------------------------------------------------

Mesh::Mesh(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Geometry3D(element, parent, lenient) {
    kind = MeshKind;
    // The file is loaded only after the attributes were read without error, since loadFile depends
    // on fileRef. Its result goes into xmlReadError, so a mesh whose file is refused counts as a
    // failed read.
    if (readFromElement(element, [&] { return readXml(element, lenient); }) == 0) xmlReadError = loadFile();
    // A virtual call inside a constructor resolves to the class being constructed, so the message
    // names "Mesh".
    if (xmlReadError) printCreationError(std::cerr, getTypeName(), "");
}

// The copy has its own text of up to 16 MiB, and a later change to the file on disk reaches
// neither object.
Mesh::Mesh(const TrackedRef<MetaObject>& parent, const Mesh& source)
    : Geometry3D(parent, source), fileRef(source.fileRef), content(source.content), meshType(source.meshType) {
    kind = MeshKind;
}

std::string Mesh::getTypeName(int) const { return "Mesh"; }

Geometry* Mesh::copyTo(const TrackedRef<MetaObject>& newParent) const { return new Mesh(newParent, *this); }

void Mesh::print(std::ostream& out) const {
    Geometry3D::print(out);
    out << "fileURI=" << fileRef << " ";
    if (meshType == 0) out << "type=Wavefront";
    out << std::endl;
}

// Only the reference is written, not the loaded text, so reading the result back needs the mesh
// file again.
int Mesh::writeXml(DOMElement* parentElement, bool lenient) {
    if (Geometry3D::writeXml(parentElement, lenient) == 0)
        xmlWriteError = XMLHandler::setStringAttribute(xmlElement, "fileRef", fileRef);
    // The type is a fixed text, so an element read leniently with another type is written back as
    // "Wavefront".
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(xmlElement, "type", "Wavefront");
    return xmlWriteError;
}

int Mesh::readXml(const DOMElement* element, bool lenient) {
    xmlReadError = Geometry3D::readXml(element, lenient);
    if (xmlReadError == 0) xmlReadError = XMLHandler::getStringAttribute(element, "fileRef", fileRef);
    std::string type;
    if (xmlReadError == 0) xmlReadError = XMLHandler::getStringAttribute(element, "type", type);
    // Also after an earlier failure, when the type stays empty.
    if (type == "Wavefront" || lenient) {
        // An earlier error is left standing here: lenient forgives an unknown type value, but not
        // a failed base part or a missing attribute.
        meshType = 0;
    } else {
        // This may replace an earlier error code by 1, so after a base failure the result is still
        // nonzero and the type message is printed as well.
        xmlReadError = 1;
        std::cerr << getFullId() << " read error: unknown Mesh type!" << std::endl;
    }
    return xmlReadError;
}

int Mesh::loadFile() {
    namespace fs = std::filesystem;
    // An empty name would resolve to the folder itself and be refused later as not a regular file;
    // stopping here gives the clearer message.
    if (fileRef.empty()) {
        std::cerr << getFullId() << ": no filename provided!" << std::endl;
        return 1;
    }
    // Names written on Windows separate with "\".
    std::string name = fileRef;
    // Only the local copy is changed: "meshes\a.obj" is looked up as "meshes/a.obj", while fileRef
    // keeps its spelling for messages and for writing.
    std::replace(name.begin(), name.end(), '\\', '/');
    // Without a handler the lookup falls back to the current working directory.
    const XMLHandler* handler = findXMLHandler(*this);
    const std::string baseDirectory = handler ? handler->getBaseDirectory() : "./";

    // Links are followed before the comparison, so a link inside the folder to a file outside
    // it leaves the folder too.
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(fs::absolute(baseDirectory.empty() ? "./" : baseDirectory, error), error);
    // Joining with an absolute name drops the folder, so "/tmp/m.obj" stays as it is and fails the
    // inside test. With the folder /data/a, "../m.obj" becomes /data/m.obj and is refused, while
    // "../a/m.obj" comes back inside and is accepted.
    const fs::path target = fs::weakly_canonical(folder / fs::path(name), error);
    // A file that merely does not exist usually passes this point, because weakly_canonical
    // accepts missing trailing parts; the open below then reports it.
    if (error) {
        std::cerr << getFullId() << ": Meshfile " << fileRef << " not found!" << std::endl;
        return 1;
    }
    // This has to follow the resolving above, as isInside compares parts literally and would be
    // misled by "..".
    if (!isInside(target, folder)) {
        std::cerr << "ERROR: " << getFullId() << ": Meshfile " << fileRef << " lies outside the model file's folder "
                  << folder.string() << std::endl;
        return 1;
    }
    switch (readRegularFile(target.string(), kMaxMeshFileBytes, content)) {
    case FileRead::Read: break;
    case FileRead::NotFound:
        std::cerr << getFullId() << ": Meshfile " << fileRef << " not found!" << std::endl;
        return 1;
    case FileRead::NotRegular:
        std::cerr << "ERROR: " << getFullId() << ": Meshfile " << fileRef << " is not a regular file" << std::endl;
        content.clear();
        return 1;
    case FileRead::TooLarge:
        std::cerr << "ERROR: " << getFullId() << ": Meshfile " << fileRef << " is larger than " << kMaxMeshFileBytes
                  << " bytes" << std::endl;
        // Needed for a file that grew while being read, when content already holds more than the
        // limit; if the size was too large from the start, nothing was read.
        content.clear();
        return 1;
    }
    // Read line by line, each line ended by a line feed: a last line without one gets it.
    if (!content.empty() && content.back() != '\n') content += '\n';
    // An empty file is accepted and leaves content empty. The added line feed can make content one
    // byte longer than kMaxMeshFileBytes.
    return 0;
}

}  // namespace SHAPES
}  // namespace VARNSDK
