// network/containers/fatalErrors.h
//
// The process-ending errors of the network containers: an index out of range or exhausted memory
// ends the program with one line on the standard error stream and status -1 (seen as 255).
// No container reports such a fault to its caller, so every allocation goes through checkAlloc.
#pragma once

#include <new>

// Writes "range error" to the standard error stream and ends the process with status -1.
[[noreturn]] void rangeError();

// Writes "memory error" to the standard error stream and ends the process with status -1.
[[noreturn]] void memoryError();

// Ends the process with the given status after flushing every output stream.
[[noreturn]] void fatalExit(int status);

// Non-zero exactly when x is NaN; infinities and finite values give 0.
int checkIsNan(double x);

// Returns pointer unchanged; a null pointer ends the process through memoryError.
template <class T>
T* checkAlloc(T* pointer)
{
    if (pointer == nullptr)
        memoryError();
    return pointer;
}

// Storage of n value-initialised items (null for n == 0); failure ends the process.
template <class T>
T* allocItems(unsigned n)
{
    return n == 0 ? nullptr : checkAlloc(new (std::nothrow) T[n]());
}
