// model/WriteProtection.h
//
// isWriteProtected: whether a save may replace an existing file. Every save of the program (the
// model file, the text save) asks it first, so that one rule holds for all of them: a file
// without its write permission is kept, also for root, whom the system would let write it.
#pragma once

#include <string>

namespace VARNSDK {

// True when path names an existing file (a link: the file it names) that has no write bit at
// all or that this process may not write; false for a missing file.
bool isWriteProtected(const std::string& path);

}  // namespace VARNSDK
