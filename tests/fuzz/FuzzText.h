// tests/fuzz/FuzzText.h
//
// Text helpers shared by the fuzz targets of script lines: a line split into words as the
// command reader splits it, and what a writer puts into a FILE*, captured in memory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace kelo::fuzz {

inline std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

inline std::string writtenBy(const std::function<void(FILE*)>& write) {
    char* buffer = nullptr;
    size_t length = 0;
    std::FILE* out = open_memstream(&buffer, &length);
    if (!out) std::abort();
    write(out);
    std::fclose(out);
    std::string text(buffer, length);
    std::free(buffer);
    return text;
}

}  // namespace kelo::fuzz
