// planar/cn2_support.cpp
#include "planar/cn2_support.h"

#include "network/graph/cn_element.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Measures, formats and copies text within bounds, and splits the killing of self-made parts into
// a collecting half and a killing half that the caller runs around the whole's own kill.
std::string cn2_format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(needed > 0 ? size_t(needed) : 0, '\0');
    if (needed > 0)
        std::vsnprintf(&text[0], size_t(needed) + 1, format, again);
    va_end(again);
    return text;
}

int cn2_copyText(const std::string& text, char* buffer, int length)
{
    if (buffer == nullptr || length < 1)
        return 1;
    // One place is kept for the terminator: length 4 takes at most 3 characters.
    const size_t n = std::min(text.size(), size_t(length) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return 1;
}

std::vector<cn_element*> cn2_releaseCreatedParts(const cn_element* whole,
                                                 std::initializer_list<cn_element**> created)
{
    std::vector<cn_element*> later;
    for (cn_element** slot : created) {
        cn_element* part = *slot;
        *slot = nullptr;
        if (part == nullptr)
            continue;
        unsigned index = 0;
        if (whole->getParts().find(part, index))
            later.push_back(part);
        else
            part->killYourSelf(0);   // moved out by a merge, or already dying: refused then
    }
    return later;
}

void cn2_killParts(const std::vector<cn_element*>& parts)
{
    for (cn_element* part : parts)
        part->killYourSelf(0);
}
