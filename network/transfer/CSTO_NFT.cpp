// network/transfer/CSTO_NFT.cpp
#include "network/transfer/CSTO_NFT.h"

namespace {

// The status after a request: frozen stays frozen; an unknown code freezes rather than leaving
// the solver to guess what was meant.
int nextStatus(int stored, int requested) {
    // Tested before the range check so that no request, not even CSTO_free, releases a frozen
    // status.
    if (stored == CSTO_frozen) return stored;
    if (requested < CSTO_free || requested > CSTO_frozen) return CSTO_frozen;
    return requested;
}

// Constructing a std::string from a null pointer is undefined, so null becomes empty text; passed
// to a setter it clears the earlier text.
std::string textOrEmpty(const char* text) {
    return text ? std::string(text) : std::string();
}

}  // namespace

void CSTO_paramNFT::setName(const char* name) {
    name_ = textOrEmpty(name);
}

void CSTO_paramNFT::setDescription(const char* description) {
    description_ = textOrEmpty(description);
}

void CSTO_paramNFT::setStatus(int status) {
    status_ = nextStatus(status_, status);
}

void CSTO_paramNFT::setValue(double value, int mode) {
    // A frozen parameter drops the write silently: the caller gets no result that tells.
    if (isFrozen()) return;
    // The qualified name reaches the base write; unqualified, this method would call itself
    // without end.
    CSTO_simpleParam::setValue(value, mode);
}

void CSTO2_pointNFT::setName(const char* name) {
    name_ = textOrEmpty(name);
}

void CSTO2_pointNFT::setDescription(const char* description) {
    description_ = textOrEmpty(description);
}

void CSTO2_pointNFT::setStatus(int status) {
    status_ = nextStatus(status_, status);
}

void CSTO2_pointNFT::setX(double x, int mode) {
    // Tested in setX and setY alike, since each writes its coordinate independently.
    if (isFrozen()) return;
    CSTO2_simplePoint::setX(x, mode);
}

void CSTO2_pointNFT::setY(double y, int mode) {
    if (isFrozen()) return;
    CSTO2_simplePoint::setY(y, mode);
}
