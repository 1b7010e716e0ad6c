// model/FixableObject.h
//
// FixableObject: the base of every model object that can be held fixed (parameters, points,
// lines, couplings, elements): one flag, the file attribute "fixed", and the debug print.
// It sets no kind code, keeps no counter and forms no default id.
#pragma once

#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {

class FixableObject : public MetaObject {
public:
    // The MetaObject part, not fixed.
    FixableObject(const TrackedRef<MetaObject>& parent, const std::string& id);

    // "FixableObject" at every level.
    std::string getTypeName(int level = 0) const override;
    // Ends a header line of the debug print on standard output: "(fixed)" when fixed, then a
    // line end. Every subclass prints its header first, then calls this.
    virtual void print() const;

    bool isFixed() const { return fixed; }
    void setFixed(bool isHeld) { fixed = isHeld; }

    // Reads "fixed". Lenient: a missing or malformed attribute leaves the flag and xmlReadError
    // as they were. Strict: skipped while xmlReadError is set, otherwise a missing or malformed
    // attribute fails the read. The flag ends false whenever xmlReadError is set. Gives xmlReadError.
    int readFixed(const DOMElement* element, bool lenient);
    // Writes "fixed" as "true" or "false". Lenient: written whatever xmlWriteError holds, and the
    // result is not kept; strict: only while xmlWriteError is 0, keeping the result. Gives xmlWriteError.
    int writeFixed(DOMElement* element, bool lenient) const;

private:
    bool fixed = false;
};

}  // namespace VARNSDK
