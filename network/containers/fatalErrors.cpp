// network/containers/fatalErrors.cpp
#include "network/containers/fatalErrors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fatalMessage(const char* text)
{
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
    fatalExit(-1);
}

}  // namespace

void rangeError()
{
    fatalMessage("range error");
}

void memoryError()
{
    fatalMessage("memory error");
}

void fatalExit(int status)
{
    // _Exit skips static destructors, which could touch the very structure that failed;
    // flushing first keeps the traces printed so far.
    std::fflush(nullptr);
    std::_Exit(status);
}

int checkIsNan(double x)
{
    return std::isnan(x) ? 1 : 0;
}
