// model/WriteProtection.cpp
#include "model/WriteProtection.h"

#include <sys/stat.h>
#include <unistd.h>

namespace VARNSDK {

// access() grants root everything, so the bits are looked at as well.
bool isWriteProtected(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

}  // namespace VARNSDK
