// elements/PureFeature.h
//
// PureFeature: an element without geometry that stands for a feature; other elements' transfer
// objects can be declared sub-features of it. It draws nothing.
#pragma once

#include "elements/PrincipleElement.h"
#include "network/transfer/CSTransfObj.h"

class PureFeature : public PrincipleElement, public CSTransfObj {
public:
    PureFeature(const char* name, ElementOwner* owner, PrincipleElement* parent);
    PureFeature(ElementOwner* owner, PrincipleElement* parent);   // "feat%d"
    ~PureFeature() override;   // the solver drops the descriptions that use it

    bool writeCommand(FILE* file) override;   // "Feat %s \n"
    void draw() override {}
    CSTransfObj* transferObject() override { return this; }
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }

    const char* getName() const override;          // the element's name
    const char* getDescription() const override;   // type text, or "G"
    int getStatus() const override;                // the fixed field
    void setName(const char*) override {}
    void setDescription(const char*) override {}
    void setStatus(int) override {}

    static int nextNumber;   // the "feat" counter, from 1
};
