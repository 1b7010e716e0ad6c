// tests/fuzz/model_file_fuzz.cpp
//
// Fuzzes the model file reader, Mechanism::readFile, twice per input: without a schema, so
// well-formed files of any shape reach the model's own readers, and against the project's
// schema. A file that reads and writes must read back the way it was written: written again it
// gives the same bytes, unless a shape script runs, since a script may change what it reads on
// every read. A missing schema's Exception is the reader's answer, not a fault.
// Shape scripts run under a short time limit here, so a looping script costs little.
#include "FuzzModelReading.h"
#include "FuzzScratch.h"

#include "model/Mechanism.h"
#include "model/MetaObject.h"
#include "model/ModelNamespaces.h"
#include "model/XMLHandler.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"
#include "model/extras/ShapeScript.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using VARNSDK::Mechanism;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Reads the file into a new mechanism; false when it does not read. The running numbers that
// give default ids start from 0, as in a fresh program, so each read is the same on every run.
bool readInto(Mechanism& mechanism, const std::string& path, const std::string& schema) {
    VARNSDK::COMPONENTSPACES::resetCounters();
    try {
        return mechanism.readFile(path, schema, false) == 0;
    } catch (const VARNSDK::Exception&) {
        return false;
    }
}

// True when a Shape's script runs on reading (it defines init or test).
bool runsShapeScripts(const Mechanism& mechanism) {
    if (!mechanism.hasShapeManager()) return false;
    VARNSDK::RefList<VARNSDK::SHAPES::Shape> shapes;
    mechanism.getShapeManager()->getShapes(shapes);
    for (const auto& shape : shapes) {
        const std::string script = shape->getScript();
        if (script.find("function init()") != std::string::npos || script.find("function test()") != std::string::npos)
            return true;
    }
    return false;
}

void readWriteAndReadBack(const std::string& input, const std::string& schema) {
    Mechanism first("fuzz");
    if (!readInto(first, input, schema)) return;
    const std::string written = kelo::fuzz::scratchPath("written.zvkm");
    std::remove(written.c_str());
    if (first.writeFile(written, false) != 0) return;

    Mechanism second("fuzz");
    const std::string rewritten = kelo::fuzz::scratchPath("rewritten.zvkm");
    std::remove(rewritten.c_str());
    if (!readInto(second, written, schema) || second.writeFile(rewritten, false) != 0) {
        std::fprintf(stderr, "a written model file does not read back (schema \"%s\"):\n%s\n",
                     schema.c_str(), fileBytes(written).c_str());
        std::abort();
    }
    if (!runsShapeScripts(first) && fileBytes(rewritten) != fileBytes(written)) {
        std::fprintf(stderr, "read back and written again, a model file changes:\n%s\n---\n%s\n",
                     fileBytes(written).c_str(), fileBytes(rewritten).c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelo::fuzz::prepareModelReading();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = kelo::fuzz::writeScratchFile("input.zvkm", data, size);
    readWriteAndReadBack(input, "");
    readWriteAndReadBack(input, VARNSDK::kMechanismSchemaFile);
    return 0;
}
