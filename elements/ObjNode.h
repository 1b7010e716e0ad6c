// elements/ObjNode.h
//
// ObjNode and ObjLink: the nodes and links of the graphs the symbol manager can lay out. A node
// is a point drawn as a labelled circle (a constraint node, kind 1, as a box) that keeps the
// links attached to it; a link joins two points and is drawn as a line.
//
// Before editing: a link is written with the "CnsNode" line of the later written of its two
// nodes, so each link is saved once and no node waits on another constraint node.
#pragma once

#include "elements/SymbolPoint.h"

#include <random>
#include <vector>

class ObjLink;

class ObjNode : public SymbolPoint {
public:
    ObjNode(double x, double y, ElementOwner* owner, PrincipleElement* parent);   // "objNode%d"
    ObjNode(double x, double y, const char* name, ElementOwner* owner, PrincipleElement* parent);
    // The coincidences of its connections go; the links are forgotten, not deleted.
    ~ObjNode() override;

    // PrincipleElement
    // Kind 1: "CnsNode %s %lf %lf" and " %s" per link whose other node is written already, then
    // "\n"; it waits for linked points that are no constraint nodes (they wait for nothing).
    // Other kinds: "ObjNode %s %lf %lf\n".
    bool writeCommand(FILE* file) override;
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    double size() const override { return size_; }   // the drawn radius, world units

    // SymbolPoint: the swivel joint's connections (coincidence).
    int connect(SymbolPoint* p) override;     // 1 made, 0 already connected
    int disconnect(SymbolPoint* p) override;  // 1 when p was connected

    // Added operations.
    virtual int addLink(ObjLink* link);       // 0 when listed already, else 1 (newest first)
    virtual int removeLink(ObjLink* link);    // 1 removed, 0 not listed

    int nodeKind() const { return nodeKind_; }
    void setNodeKind(int kind) { nodeKind_ = kind; }   // the creating factory: 1 for "CnsNode"
    int linkCount() const { return static_cast<int>(links_.size()); }
    ObjLink* linkAt(int index) const;         // 0 is the newest; null past the end
    int linkMark(int index) const;            // -1 from the start; the layout's to use
    void setLinkMark(int index, int mark);

    static int nextNumber;   // the "objNode" counter, from 1

private:
    struct LinkEntry {
        ObjLink* link;
        int mark;
    };

    void init();

    double size_ = 0.0;
    int nodeKind_ = 0;
    std::vector<LinkEntry> links_;   // newest first
};

class ObjLink : public PrincipleElement {
public:
    // An empty or null name gets the general default name. Each node that is an ObjNode lists
    // the link. Neither node is owned.
    ObjLink(SymbolPoint* node1, SymbolPoint* node2, const char* name, ElementOwner* owner,
            PrincipleElement* parent);
    // The link leaves the lists of the nodes that still know it.
    ~ObjLink() override;

    // PrincipleElement
    // Nothing of its own: the later written node's "CnsNode" line names it. True once both
    // nodes are written and one of them is a constraint node; false otherwise.
    bool writeCommand(FILE* file) override;
    // The node's line makes it under a counter name no later line can know.
    bool writesOwnLine() const override { return false; }
    void draw() override;
    void detachElement(PrincipleElement* e) override;   // a node going makes the link invalid
    void setMarkedRaw(int value) override { setMarked(value); }
    bool hitTest(double x, double y) override;   // within pick tolerance of the segment
    double x() const override;                   // the midpoint of the nodes
    double y() const override;
    double angle() const override { return 0.0; }

    // Added operations.
    virtual SymbolPoint* otherNode(const SymbolPoint* node) const;   // node 2 for node 1, else node 1
    // True when each link's nodes lie strictly on opposite sides of the other's line.
    virtual bool crosses(const ObjLink* other) const;
    // Crossing links: a random node of each exchanges its position with the other; true.
    // False, nothing moved, when they do not cross.
    virtual bool uncross(ObjLink* other);
    // Positive on the left of node 1 -> node 2; the plain distance from node 1 when the nodes
    // coincide.
    virtual double signedDistance(const SymbolPoint* point) const;

    SymbolPoint* firstNode() const { return node1_; }
    SymbolPoint* secondNode() const { return node2_; }
    // Called by a node that goes without an owner to tell it (see ~ObjNode).
    void forgetNode(const SymbolPoint* node);

private:
    SymbolPoint* node1_ = nullptr;
    SymbolPoint* node2_ = nullptr;
    // A fixed seed, so that a layout run gives the same drawing every time.
    std::minstd_rand random_{1u};
};
