// elements/SymbolCircle.h
//
// SymbolCircle: the circle of a solution principle. It owns its centre point "<name>.mp" and
// its radius parameter "<name>.rad" (fixed at once); the solver binds both to the circle.
#pragma once

#include "elements/PrincipleElement.h"
#include "network/transfer/CSTO2_circle.h"

class SymbolParam;
class SymbolPoint;

class SymbolCircle : public PrincipleElement, public CSTO2_circle {
public:
    SymbolCircle(double cx, double cy, double r, ElementOwner* owner, PrincipleElement* parent);
    SymbolCircle(double cx, double cy, double r, const char* name, ElementOwner* owner,
                 PrincipleElement* parent);
    // The owner deletes the radius and the centre; the solver drops the circle's descriptions.
    ~SymbolCircle() override;

    // PrincipleElement
    bool writeCommand(FILE* file) override;   // "Circle2 %s %lf %lf %lf\n"
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    void setMarkedRaw(int value) override { setMarked(value); }
    CSTransfObj* transferObject() override { return static_cast<CSTO2_circle*>(this); }
    int setFixed(int value) override;         // and the centre
    int subElementFixedOnLoad(const PrincipleElement* sub) const override;   // the centre's
    bool hitTest(double x, double y) override;
    double x() const override;                // the centre
    double y() const override;
    double size() const override;             // the radius
    double angle() const override { return 0.0; }

    // Added operations.
    virtual void drawCircleSymbol(int inner, int border);
    virtual void drawCircleSymbolWithBorder(int border);
    virtual bool isApartFrom(const SymbolCircle* other) const;
    virtual void projectPoint(double& x, double& y, bool onlyOutside) const;
    virtual double zeroMeasure(double, double, int) const { return 0.0; }
    virtual double radius() const;

    SymbolPoint* center() const { return center_; }
    SymbolParam* radiusParam() const { return radius_; }

    // CSTransfObj / CSTO2_circle
    const char* getName() const override;
    const char* getDescription() const override;   // type text, or "o"
    int getStatus() const override { return fixed_; }
    void setName(const char*) override {}
    void setDescription(const char*) override {}
    void setStatus(int) override {}
    void getCenter(CSTO2_point& center) const override;
    double getRadius() const override;
    void setCenter(const CSTO2_point& center, int mode) override;
    void setRadius(double r, int mode) override;   // the radius parameter's setValue

    static int nextNumber;   // the "circ" counter, from 1

private:
    void init(double cx, double cy, double r);

    SymbolPoint* center_ = nullptr;
    SymbolParam* radius_ = nullptr;
};
