// network/containers/PatriciaTree.cpp
#include "network/containers/PatriciaTree.h"

#include <cstring>

namespace {

int computeKeyOrder()
{
    const double minusOne = -1.0;
    unsigned char bytes[sizeof minusOne];
    std::memcpy(bytes, &minusOne, sizeof bytes);
    return bytes[0] == 0xBF ? 1 : 0;
}

// Fixes the flag while the program starts, before any tree is used.
[[maybe_unused]] const int kKeyOrderAtStart = keyOrderFlag();

}  // namespace

int keyOrderFlag()
{
    static const int flag = computeKeyOrder();
    return flag;
}

int keyBitOfDouble(double key, int i)
{
    if (key == 0.0)
        key = 0.0;   // -0.0 has its own bit pattern; both zeros must be one key
    unsigned char bytes[sizeof key];
    std::memcpy(bytes, &key, sizeof bytes);
    const int msbFirst = keyOrderFlag();
    auto byteFromTop = [&](int n) { return bytes[msbFirst ? n : 7 - n]; };
    int bit = (byteFromTop(i / 8) >> (7 - i % 8)) & 1;
    bool negative = (byteFromTop(0) & 0x80) != 0;
    if (negative || i == 0)
        bit ^= 1;
    return bit;
}

int keyBitOfDoubleAlt(const void* key, int i)
{
    if (i < 64) {
        double leading;
        std::memcpy(&leading, key, sizeof leading);
        return keyBitOfDouble(leading, i);
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(key);
    return (bytes[i / 8] >> (7 - i % 8)) & 1;
}
