// tests/model/extras/SolidGeometryTest.cpp
//
// Cylinders, boxes and meshes of a Shape: the origin's reading and its exact writing, the
// location plane, the transform scripts and print lines, the messages of a failed read, and a
// mesh file read only from inside the model file's folder, only as a regular file of bounded size.
#include "model/extras/SolidGeometry.h"

#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"
#include "support/Scratch.h"

#include "WrittenSection.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace VARNSDK;
using namespace VARNSDK::SHAPES;
using kelo::test::writtenSection;

namespace {

const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";

class SolidGeometryTest : public ::testing::Test {
protected:
    SolidGeometryTest() : mechanism("m") {}
    void SetUp() override {
        xmlReadError = 0;
        xmlWriteError = 0;
        mechanism.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    }

    // Reads a model file at path whose Shape "s1" holds the given geometry elements; the error
    // stream is kept in messages. The reader alone judges: no schema is named.
    int readShape(const std::string& geometries, const std::string& path = "input.zvkm", bool lenient = false) {
        kelo::test::writeFile(path, "<Mechanism zvklib_MecID=\"1\"><Shapes xmlns=\"urn:kelo:zvkm:shapes\">"
                                    "<Shape id=\"s1\">" + geometries + "</Shape></Shapes></Mechanism>");
        testing::internal::CaptureStderr();
        const int result = mechanism.readFile(path, "", lenient);
        messages = testing::internal::GetCapturedStderr();
        return result;
    }

    // The first geometry of the first Shape, as T; empty when there is none of that class.
    template <class T>
    TrackedRef<T> first() const {
        RefList<Shape> shapes;
        if (mechanism.hasShapeManager()) mechanism.getShapeManager()->getShapes(shapes);
        if (shapes.empty()) return TrackedRef<T>();
        RefList<Geometry> geometries;
        shapes.front()->getGeometries(geometries);
        return geometries.empty() ? TrackedRef<T>() : refCast<T>(geometries.front());
    }

    static std::string printed(const Geometry& geometry) {
        std::ostringstream out;
        geometry.print(out);
        return out.str();
    }

    Mechanism mechanism;
    std::string messages;
};

struct OriginCase {
    const char* name;
    const char* origin;
    double x, y, z;
};
void PrintTo(const OriginCase& c, std::ostream* out) { *out << c.name; }

// Split at the first and the last comma; fewer parts repeat the last, unreadable parts are 0.
const OriginCase kOriginCases[] = {
    {"three_parts", "1.5,-2,3", 1.5, -2, 3},
    {"one_part_fills_all", "5", 5, 5, 5},
    {"two_parts_repeat_the_second", "1,2", 1, 2, 2},
    {"four_parts_middle_read_as_its_prefix", "1,2,3,4", 1, 2, 4},
    {"unreadable_parts_are_zero", "a,,1e2", 0, 0, 100},
};

class SolidOriginTest : public SolidGeometryTest, public ::testing::WithParamInterface<OriginCase> {};

}  // namespace

TEST_P(SolidOriginTest, OriginIsReadFromItsCommaSeparatedParts) {
    const OriginCase& c = GetParam();
    ASSERT_EQ(readShape(std::string("<Box id=\"s1.b\" location=\"xy\" origin=\"") + c.origin +
                        "\" height=\"1\" width=\"2\" length=\"3\"/>"),
              0)
        << messages;
    TrackedRef<Box> box = first<Box>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->originx, c.x);
    EXPECT_EQ(box->originy, c.y);
    EXPECT_EQ(box->originz, c.z);
}

INSTANTIATE_TEST_SUITE_P(Table, SolidOriginTest, ::testing::ValuesIn(kOriginCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every number of the file reads back exactly, the origin's three included: 3.14159265 must not
// come back as 3.14159. Attributes come out in name order.
TEST_F(SolidGeometryTest, SolidsAreWrittenExactlyAndReadBackTheSame) {
    TrackedRef<ShapeManager> manager = mechanism.obtainShapeManager();
    manager->setNamespace(kShapesNamespace);
    TrackedRef<Shape> shape = manager->createShape("s1", 1.0);
    shape->addBox("crate", LocationYZ, false, 1, 2, 3, 0.1, 2, 3.14159265);
    shape->addCylinder("drum", LocationXY, false, 4.5, 0.25, -1, 0, 1e-7);

    const std::string section = writtenSection(mechanism, "Shapes");
    EXPECT_NE(section.find("<Box height=\"1\" id=\"s1.crate\" length=\"3\" location=\"yz\" "
                           "origin=\"0.1,2,3.14159265\" width=\"2\"/>"),
              std::string::npos)
        << section;
    EXPECT_NE(section.find("<Cylinder height=\"4.5\" id=\"s1.drum\" location=\"xy\" origin=\"-1,0,1e-07\" "
                           "radius=\"0.25\"/>"),
              std::string::npos)
        << section;

    Mechanism reread("m");
    reread.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    ASSERT_EQ(reread.readFile("out.zvkm", "", false), 0);
    RefList<Shape> shapes;
    reread.getShapeManager()->getShapes(shapes);
    ASSERT_EQ(shapes.size(), 1u);
    RefList<Geometry> geometries;
    shapes.front()->getGeometries(geometries);
    ASSERT_EQ(geometries.size(), 2u);
    // The reader takes cylinders before boxes.
    TrackedRef<Cylinder> drum = refCast<Cylinder>(geometries.front());
    TrackedRef<Box> crate = refCast<Box>(geometries.back());
    ASSERT_TRUE(drum && crate);
    EXPECT_EQ(crate->location, LocationYZ);
    EXPECT_EQ(crate->originz, 3.14159265);
    EXPECT_EQ(crate->length, 3);
    EXPECT_EQ(drum->originz, 1e-7);
    EXPECT_EQ(drum->radius, 0.25);
}

// The print lines of "dump": the Geometry3D part then the class's sizes; a copy prints the same.
TEST_F(SolidGeometryTest, PrintShowsOriginLocationAndSizesAlsoForACopy) {
    TrackedRef<Shape> shape = mechanism.obtainShapeManager()->createShape("s1", 1.0);
    TrackedRef<Box> crate = shape->addBox("crate", LocationYZ, false, 1, 2, 3, 0.5, -2, 3);
    TrackedRef<Cylinder> drum = shape->addCylinder("drum", 7, false, 4, 0.25, 0, 0, 0);
    EXPECT_EQ(printed(*crate), "  Box crate origin=0.5,-2,3 location=yz height=1 width=2 length=3\n");
    EXPECT_EQ(printed(*drum), "  Cylinder drum origin=0,0,0 location=height=4 radius=0.25\n");

    TrackedRef<Shape> other = mechanism.obtainShapeManager()->createShape("s2", 1.0);
    TrackedRef<Geometry> copy = other->addGeometryCopy(TrackedRef<Geometry>(crate));
    ASSERT_TRUE(copy);
    EXPECT_EQ(printed(*copy), printed(*crate));
}

namespace {

struct TransformCase {
    const char* name;
    bool box;
    int location;
    const char* script;
};
void PrintTo(const TransformCase& c, std::ostream* out) { *out << c.name; }

// Only the sizes in the plane's two drawn directions are scaled; the origin never is.
const TransformCase kTransformCases[] = {
    {"cylinder_xy", false, LocationXY, "g.radius=g.radius*sx;"},
    {"cylinder_yz", false, LocationYZ, "g.height=g.height*sx;g.radius=g.radius*sy;"},
    {"cylinder_other", false, 2, ""},
    {"box_xy", true, LocationXY, "g.width=g.width*sx;g.height=g.height*sy;"},
    {"box_yz", true, LocationYZ, "g.length=g.length*sx;g.height=g.height*sy;"},
    {"box_other", true, 2, "g.height=g.height*sy;"},
};

class SolidTransformTest : public SolidGeometryTest, public ::testing::WithParamInterface<TransformCase> {};

}  // namespace

TEST_P(SolidTransformTest, ScalesTheSizesOfItsPlane) {
    const TransformCase& c = GetParam();
    TrackedRef<Shape> shape = mechanism.obtainShapeManager()->createShape("s1", 1.0);
    TrackedRef<Geometry> solid(c.box ? TrackedRef<Geometry>(shape->addBox("g", c.location, false, 1, 2, 3, 0, 0, 0))
                                     : TrackedRef<Geometry>(shape->addCylinder("g", c.location, false, 1, 2, 0, 0, 0)));
    EXPECT_EQ(solid->transformScript(), c.script);
}

INSTANTIATE_TEST_SUITE_P(Table, SolidTransformTest, ::testing::ValuesIn(kTransformCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct BadSolidCase {
    const char* name;
    const char* element;
    const char* message;
};
void PrintTo(const BadSolidCase& c, std::ostream* out) { *out << c.name; }

const BadSolidCase kBadSolidCases[] = {
    {"location_missing", "<Cylinder id=\"s1.c\" origin=\"0\" height=\"1\" radius=\"1\"/>",
     "An error occured while creating the Cylinder from XML.\n"},
    {"location_zx", "<Box id=\"s1.b\" location=\"zx\" origin=\"0\" height=\"1\" width=\"1\" length=\"1\"/>",
     "An error occured while creating the Box from XML.\n"},
    {"origin_missing", "<Box id=\"s1.b\" location=\"xy\" height=\"1\" width=\"1\" length=\"1\"/>",
     "An error occured while creating the Box from XML.\n"},
    {"length_missing", "<Box id=\"s1.b\" location=\"xy\" origin=\"0\" height=\"1\" width=\"1\"/>",
     "An error occured while creating the Box from XML.\n"},
    {"id_missing", "<Cylinder location=\"xy\" origin=\"0\" height=\"1\" radius=\"1\"/>",
     "An error occured while creating the Geometry from XML.\n"
     "An error occured while creating the Cylinder from XML.\n"},
    // The type stays empty after the failed location, so its message comes too.
    {"mesh_location_missing", "<Mesh id=\"s1.m\" origin=\"0\" fileRef=\"m.obj\" type=\"Wavefront\"/>",
     "m.shapes.s1.m read error: unknown Mesh type!\nAn error occured while creating the Mesh from XML.\n"},
    {"mesh_type_unknown", "<Mesh id=\"s1.m\" location=\"xy\" origin=\"0\" fileRef=\"m.obj\" type=\"STL\"/>",
     "m.shapes.s1.m read error: unknown Mesh type!\nAn error occured while creating the Mesh from XML.\n"},
    {"mesh_without_file_name", "<Mesh id=\"s1.m\" location=\"xy\" origin=\"0\" fileRef=\"\" type=\"Wavefront\"/>",
     "m.shapes.s1.m: no filename provided!\nAn error occured while creating the Mesh from XML.\n"},
    {"mesh_file_missing", "<Mesh id=\"s1.m\" location=\"xy\" origin=\"0\" fileRef=\"absent.obj\" type=\"Wavefront\"/>",
     "m.shapes.s1.m: Meshfile absent.obj not found!\nAn error occured while creating the Mesh from XML.\n"},
};

class BadSolidTest : public SolidGeometryTest, public ::testing::WithParamInterface<BadSolidCase> {};

}  // namespace

TEST_P(BadSolidTest, FailsTheReadWithTheClassMessages) {
    EXPECT_EQ(readShape(GetParam().element), 1);
    // The geometry's own messages come first, at its construction; the Shape's follow.
    const std::string expected = GetParam().message;
    EXPECT_EQ(messages.substr(0, expected.size()), expected) << messages;
}

INSTANTIATE_TEST_SUITE_P(Table, BadSolidTest, ::testing::ValuesIn(kBadSolidCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The model file lies in a folder of its own, not the working directory: the mesh is found
// there, Windows separators included, and its name is written back as it stood.
TEST_F(SolidGeometryTest, MeshIsReadFromTheModelFilesFolderAndWrittenBackUnchanged) {
    std::filesystem::create_directories("model/parts");
    kelo::test::writeFile("model/parts/arm.obj", "v 0 0 0\r\nv 1 0 0\n\nf 1 2");
    ASSERT_EQ(readShape("<Mesh id=\"s1.arm\" location=\"yz\" origin=\"1,2,3\" fileRef=\"parts\\arm.obj\" "
                        "type=\"Wavefront\"/>",
                        "model/input.zvkm"),
              0)
        << messages;
    TrackedRef<Mesh> arm = first<Mesh>();
    ASSERT_TRUE(arm);
    // Each line ends in a line feed, the last one too; a carriage return stays in its line.
    EXPECT_EQ(arm->getContent(), "v 0 0 0\r\nv 1 0 0\n\nf 1 2\n");
    EXPECT_EQ(printed(*arm), "  Mesh arm origin=1,2,3 location=yz fileURI=parts\\arm.obj type=Wavefront\n");

    mechanism.getShapeManager()->setNamespace(kShapesNamespace);
    const std::string section = writtenSection(mechanism, "Shapes", false, "model/out.zvkm");
    EXPECT_NE(section.find("<Mesh fileRef=\"parts\\arm.obj\" id=\"s1.arm\" location=\"yz\" origin=\"1,2,3\" "
                           "type=\"Wavefront\"/>"),
              std::string::npos)
        << section;
}

namespace {

struct RefusedMeshCase {
    const char* name;
    const char* fileRef;
    const char* reason;
};
void PrintTo(const RefusedMeshCase& c, std::ostream* out) { *out << c.name; }

// The model file is model/input.zvkm. Each of these names a file the program must not read:
// a file beside the folder, a system file, a device that never ends (directly or through a
// link inside the folder), a folder, a pipe nobody writes to, and a file past the size cap.
const RefusedMeshCase kRefusedMeshCases[] = {
    {"parent_folder", "../outside.obj", "lies outside the model file's folder"},
    {"parent_through_subfolder", "parts/../../outside.obj", "lies outside the model file's folder"},
    {"absolute_system_file", "/etc/hostname", "lies outside the model file's folder"},
    {"device", "/dev/zero", "lies outside the model file's folder"},
    {"link_to_device", "zero.obj", "lies outside the model file's folder"},
    {"folder", "parts", "is not a regular file"},
    {"pipe", "pipe.obj", "is not a regular file"},
    {"oversized", "huge.obj", "is larger than 16777216 bytes"},
};

class RefusedMeshTest : public SolidGeometryTest, public ::testing::WithParamInterface<RefusedMeshCase> {};

}  // namespace

TEST_P(RefusedMeshTest, IsRefusedWithAMessage) {
    std::filesystem::create_directories("model/parts");
    kelo::test::writeFile("outside.obj", "v 0 0 0\n");
    std::filesystem::create_symlink("/dev/zero", "model/zero.obj");
    ASSERT_EQ(mkfifo("model/pipe.obj", 0600), 0);
    kelo::test::writeFile("model/huge.obj", "");
    std::filesystem::resize_file("model/huge.obj", Mesh::kMaxMeshFileBytes + 1);   // sparse: costs no disk

    const std::string fileRef = GetParam().fileRef;
    EXPECT_EQ(readShape("<Mesh id=\"s1.m\" location=\"xy\" origin=\"0\" fileRef=\"" + fileRef + "\" type=\"Wavefront\"/>",
                        "model/input.zvkm"),
              1);
    EXPECT_NE(messages.find("ERROR: m.shapes.s1.m: Meshfile " + fileRef + " " + GetParam().reason), std::string::npos)
        << messages;
    EXPECT_NE(messages.find("An error occured while creating the Mesh from XML."), std::string::npos);
    TrackedRef<Mesh> mesh = first<Mesh>();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getContent(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedMeshTest, ::testing::ValuesIn(kRefusedMeshCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file just under the cap is read whole.
TEST_F(SolidGeometryTest, MeshFileAtTheSizeCapIsRead) {
    std::filesystem::create_directories("model");
    kelo::test::writeFile("model/big.obj", std::string(Mesh::kMaxMeshFileBytes - 1, 'v') + "\n");
    ASSERT_EQ(readShape("<Mesh id=\"s1.m\" location=\"xy\" origin=\"0\" fileRef=\"big.obj\" type=\"Wavefront\"/>",
                        "model/input.zvkm"),
              0)
        << messages;
    EXPECT_EQ(first<Mesh>()->getContent().size(), Mesh::kMaxMeshFileBytes);
}

// Under lenient reading any type is taken as Wavefront.
TEST_F(SolidGeometryTest, LenientReadTakesAnUnknownMeshTypeAsWavefront) {
    kelo::test::writeFile("m.obj", "v 0 0 0\n");
    EXPECT_EQ(readShape("<Mesh id=\"s1.m\" location=\"xy\" origin=\"0\" fileRef=\"m.obj\" type=\"STL\"/>", "input.zvkm",
                        true),
              0)
        << messages;
    EXPECT_EQ(first<Mesh>()->meshType, 0);
    EXPECT_EQ(first<Mesh>()->getContent(), "v 0 0 0\n");
}
