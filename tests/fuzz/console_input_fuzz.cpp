// tests/fuzz/console_input_fuzz.cpp
//
// Fuzzes the reader of kelo-cmd's standard input. The program is one file; it is compiled in
// here with its main renamed, and each input is read as the program reads standard input, line
// by line to the end or to the first line too long, without running the lines. Its promise is
// checked against the input: a line holds the input's bytes up to the next line feed and at most
// 9999 of them, and one is flagged too long, ending the reading, exactly where 9999 bytes come
// without a line feed after them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#define main keloCmdMain
#include "app/KeloCmd.cpp"
#undef main

namespace {

void fault(const char* what, std::size_t at) {
    std::fprintf(stderr, "console input: %s at byte %zu\n", what, at);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t kLongest = kMaxCommandLineLength;
    std::stringbuf in(input, std::ios::in);
    std::string line;
    bool tooLong = false;
    std::size_t at = 0;   // where the line read next starts in the input
    while (readLine(&in, line, tooLong)) {
        const std::size_t feed = input.find('\n', at);
        const std::size_t length = (feed == std::string::npos ? size : feed) - at;
        if (tooLong) {
            if (length <= kLongest || line != input.substr(at, kLongest)) fault("a line flagged too long", at);
            return 0;
        }
        if (length > kLongest || line != input.substr(at, length)) fault("a line read wrongly", at);
        at += length + (feed == std::string::npos ? 0 : 1);
    }
    if (at != size) fault("the reading ended early", at);
    return 0;
}
