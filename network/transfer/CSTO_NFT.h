// network/transfer/CSTO_NFT.h
//
// The solver-side transfer objects: a parameter and a point that the solver introduces itself
// (constants, test networks), so no element stands behind them. They keep their own name,
// description and status. Status 2 freezes them for good: no later status or value is taken.
#pragma once

#include "network/transfer/CSTO_simple.h"

#include <string>

class CSTO_paramNFT : public CSTO_simpleParam {
public:
    // Starts with the value, an empty name and description, status 0.
    explicit CSTO_paramNFT(double value = 0.0) : CSTO_simpleParam(value) {}

    const char* getName() const override { return name_.c_str(); }   // never null
    const char* getDescription() const override { return description_.c_str(); }
    int getStatus() const override { return status_; }
    void setName(const char* name) override;                 // null stores ""
    void setDescription(const char* description) override;   // null stores ""
    // Ignored when frozen; a status outside 0..2 freezes.
    void setStatus(int status) override;
    void setValue(double value, int mode) override;          // ignored when frozen

private:
    std::string name_;
    std::string description_;
    int status_ = CSTO_free;
};

class CSTO2_pointNFT : public CSTO2_simplePoint {
public:
    // Starts at (x, y), with an empty name and description, status 0.
    CSTO2_pointNFT(double x = 0.0, double y = 0.0) : CSTO2_simplePoint(x, y) {}

    const char* getName() const override { return name_.c_str(); }   // never null
    const char* getDescription() const override { return description_.c_str(); }
    int getStatus() const override { return status_; }
    void setName(const char* name) override;                 // null stores ""
    void setDescription(const char* description) override;   // null stores ""
    // Ignored when frozen; a status outside 0..2 freezes.
    void setStatus(int status) override;
    void setX(double x, int mode) override;                  // ignored when frozen
    void setY(double y, int mode) override;                  // ignored when frozen

private:
    std::string name_;
    std::string description_;
    int status_ = CSTO_free;
};
