// model/extras/SolidGeometry.h
//
// The solid geometries of a Shape: Cylinder and Box, placed by a location plane and an origin
// point (their base Geometry3D), and Mesh, which names an outside Wavefront file and holds its
// text. Cylinders and boxes are made from values (the Shape's factories, the script classes),
// from the model file, or as copies; a Mesh only from the file or as a copy.
//
// The one thing to know before editing: a mesh file comes from outside input, so it is read
// only from inside the model file's folder, only when it is a regular file, and only up to
// kMaxMeshFileBytes; anything else is refused with a message and fails the read.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "model/extras/Geometry.h"

namespace VARNSDK {
namespace SHAPES {

// The planes a solid can lie in; the file writes them as "xy" and "yz".
enum SolidLocation : int {
    LocationXY = 0,
    LocationYZ = 1,
};

// "xy" for LocationXY, "yz" for LocationYZ, the empty text for any other value.
std::string locationName(int location);
// "xy" gives LocationXY and "yz" LocationYZ: 0 with out set; any other text 1, out unchanged.
int locationFromName(const std::string& name, int& out);

class Geometry3D : public Geometry {
public:
    Geometry3D(const TrackedRef<MetaObject>& parent, const std::string& id, int location, bool createdByScript,
               double originx, double originy, double originz);
    // The Geometry part (the id), then location xy and the origin at 0,0,0; reads nothing more.
    Geometry3D(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    Geometry3D(const TrackedRef<MetaObject>& parent, const Geometry3D& source);
    ~Geometry3D() override = default;

    Geometry* copyTo(const TrackedRef<MetaObject>& parent) const override;
    // Head, then "origin=x,y,z location=" and "xy " or "yz " (nothing for another value); no line end.
    void print(std::ostream& out) const override;
    // The id, then "location" (left out for a value other than xy and yz) and "origin" as three
    // exact numbers joined by commas. Gives xmlWriteError.
    int writeXml(DOMElement* parentElement, bool lenient) override;
    // The id, then "location" ("xy" or "yz", required) and "origin" (required): the number before
    // the first comma, between the first and the last, and after the last; with one comma y and
    // z both take the text after it, without one all three take the whole text. Unreadable
    // parts read as 0. Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);

    int location = LocationXY;
    double originx = 0, originy = 0, originz = 0;
};

class Cylinder : public Geometry3D {
public:
    Cylinder(const TrackedRef<MetaObject>& parent, const std::string& id, int location, bool createdByScript,
             double height, double radius, double originx, double originy, double originz);
    // Reads "id", "location", "origin", "height", "radius" (all required); prints the class message on failure.
    Cylinder(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    Cylinder(const TrackedRef<MetaObject>& parent, const Cylinder& source);
    ~Cylinder() override = default;

    std::string getTypeName(int level = 0) const override;   // "Cylinder"
    Geometry* copyTo(const TrackedRef<MetaObject>& parent) const override;
    void print(std::ostream& out) const override;   // Geometry3D's part, then "height=.. radius=.." and a line end
    int writeXml(DOMElement* parentElement, bool lenient) override;
    // In xy the radius by sx; in yz the height by sx and the radius by sy; otherwise empty.
    std::string transformScript() const override;
    int readXml(const DOMElement* element, bool lenient);

    double height = 0, radius = 0;
};

class Box : public Geometry3D {
public:
    Box(const TrackedRef<MetaObject>& parent, const std::string& id, int location, bool createdByScript, double height,
        double width, double length, double originx, double originy, double originz);
    // Reads "id", "location", "origin", "height", "width", "length" (all required).
    Box(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    Box(const TrackedRef<MetaObject>& parent, const Box& source);
    ~Box() override = default;

    std::string getTypeName(int level = 0) const override;   // "Box"
    Geometry* copyTo(const TrackedRef<MetaObject>& parent) const override;
    void print(std::ostream& out) const override;   // Geometry3D's part, then "height=.. width=.. length=.."
    int writeXml(DOMElement* parentElement, bool lenient) override;
    // In xy the width by sx and the height by sy; in yz the length by sx and the height by sy;
    // otherwise the height by sy alone.
    std::string transformScript() const override;
    int readXml(const DOMElement* element, bool lenient);

    double height = 0, width = 0, length = 0;
};

class Mesh : public Geometry3D {
public:
    // The largest mesh file that is read. Far above any mesh a shape needs in a model file; it
    // keeps a model file from making the program swallow a huge file.
    static constexpr std::size_t kMaxMeshFileBytes = 16 * 1024 * 1024;

    // Reads "id", "location", "origin", "fileRef", "type" (all required; "type" "Wavefront",
    // any type when lenient), then loads the file (loadFile). A failed read prints the class message.
    Mesh(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    // Every field copied, the file's text included; the file is not read again.
    Mesh(const TrackedRef<MetaObject>& parent, const Mesh& source);
    ~Mesh() override = default;

    std::string getTypeName(int level = 0) const override;   // "Mesh"
    Geometry* copyTo(const TrackedRef<MetaObject>& parent) const override;
    // Geometry3D's part, then "fileURI=<fileRef> type=Wavefront" and a line end; never the text.
    void print(std::ostream& out) const override;
    // Geometry3D's attributes, then "fileRef" as read and "type" "Wavefront". Gives xmlWriteError.
    int writeXml(DOMElement* parentElement, bool lenient) override;
    // The Geometry3D part, then "fileRef" and "type"; a type other than "Wavefront" (also the
    // empty type after an earlier failure) prints "<full id> read error: unknown Mesh type!"
    // and fails unless lenient. Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);

    std::string getFileRef() const { return fileRef; }
    // The mesh file's text, each line ended by a line feed.
    std::string getContent() const { return content; }

    std::string fileRef;
    std::string content;
    int meshType = 0;   // 0: "Wavefront", the only type

private:
    // Reads the file named by fileRef into content. The name ("\" taken as "/") is resolved
    // against the folder of the model file being read; a name that leads out of that folder
    // (also through a link), a file that is not a regular file and one larger than
    // kMaxMeshFileBytes are refused. Gives 0, or 1 after printing why on the error stream.
    int loadFile();
};

}  // namespace SHAPES
}  // namespace VARNSDK
