// symbols/Rand15.h
//
// Rand15: the program's own source of pseudo-random integers 0..32767, the linear congruential
// generator next = next·1103515245 + 12345 giving (next / 65536) mod 32768, started at seed 1.
// Its sequence is the same on every platform and in every run, so random searches repeat.
//
// Before editing: only the low 31 bits of the state reach a result, so 32-bit arithmetic gives
// the same sequence as any wider unsigned type; keep the state unsigned (wrap-around is intended).
#pragma once

#include <cstdint>

class Rand15 {
public:
    static constexpr int kMax = 32767;   // the largest number next() gives

    explicit Rand15(std::uint32_t seed = 1) : state_(seed) {}
    int next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ / 65536u) % 32768u);
    }

private:
    std::uint32_t state_;
};

// The process-wide generator, never reseeded: every run of the program draws the same sequence.
// One thread only, like the event loop that uses it.
inline int rand15() {
    static Rand15 shared;
    return shared.next();
}
