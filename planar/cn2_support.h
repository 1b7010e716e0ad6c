// planar/cn2_support.h
//
// Helpers the planar objects share: value texts that never overrun the caller's buffer, and the
// kill of the parts an object made itself. Not meant for use outside the planar network.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

class cn_element;

// printf into a string of any length.
std::string cn2_format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Copies at most length - 1 characters of text and a terminator into buffer (nothing for a null
// buffer or a length below 1); returns 1.
int cn2_copyText(const std::string& text, char* buffer, int length);

// First half of the kill of an object that made its own parts: each slot is cleared; a part that
// is no longer among the whole's parts is killed at once, the others are returned, to be killed
// once the whole itself is gone.
std::vector<cn_element*> cn2_releaseCreatedParts(const cn_element* whole,
                                                 std::initializer_list<cn_element**> created);
// Second half: kills the parts returned by cn2_releaseCreatedParts.
void cn2_killParts(const std::vector<cn_element*>& parts);
