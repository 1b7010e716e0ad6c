// model/trimBlanks.cpp
#include "model/trimBlanks.h"

namespace VARNSDK {

// Cuts the tail, then the head: " a b\n" becomes " a b", then "a b".
void trimBlanks(std::string& text) {
    const char* const kTrimmed = " \n\t";
    const std::string::size_type last = text.find_last_not_of(kTrimmed);
    if (last == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(last + 1);
    // The early return guarantees a character to find.
    text.erase(0, text.find_first_not_of(kTrimmed));
}

}  // namespace VARNSDK
