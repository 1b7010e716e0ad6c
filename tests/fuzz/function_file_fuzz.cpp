// tests/fuzz/function_file_fuzz.cpp
//
// Fuzzes the function files the converter curvetoeps reads. The converter is a program of one
// file; it is compiled in here with its main renamed, so each input runs the whole program:
// read, draw, write. Its promise is checked too: status 0 leaves a whole EPS file, status 1 none.
#include "FuzzScratch.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#define main curvetoepsMain
#include "network/tools/curvetoeps.cpp"
#undef main

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input = kelo::fuzz::writeScratchFile("in.fnc", data, size);
    std::string picture = kelo::fuzz::scratchPath("out.eps");
    std::remove(picture.c_str());
    std::string width = "200", height = "150";
    char program[] = "curvetoeps";
    char* argv[] = {program, input.data(), picture.data(), width.data(), height.data(), nullptr};

    const int status = curvetoepsMain(5, argv);

    std::FILE* written = std::fopen(picture.c_str(), "rb");
    std::string head(24, '\0');
    const bool whole = written && std::fread(head.data(), 1, head.size(), written) == head.size() &&
                       head == "%!PS-Adobe-3.0 EPSF-3.0\n";
    if (written) std::fclose(written);
    if ((status == 0 && !whole) || (status != 0 && written) || (status != 0 && status != 1)) {
        std::fprintf(stderr, "curvetoeps: status %d, picture %s\n", status,
                     written ? (whole ? "written" : "broken") : "missing");
        std::abort();
    }
    return 0;
}
