// model/trimBlanks.h
//
// trimBlanks: the text trimming of keywords, comments and shape scripts read from a model file.
#pragma once

#include <string>

namespace VARNSDK {

// Removes blanks, line feeds and tabs from both ends of the text, in place. Any other character,
// the carriage return among them, ends the trimming; a text of only these three becomes empty.
void trimBlanks(std::string& text);

}  // namespace VARNSDK
