// drawing/DrawAssi3D.h
//
// DrawAssi3D: how the numeric core shows 3-D data (a function of two variables as a surface).
// DrawAssi3Dcli, the client of the outside viewer, is its only implementation. Every operation
// answers false when the data could not be handed on; nothing is ever read back.
#pragma once

class DrawAssi3D {
public:
    virtual ~DrawAssi3D() = default;

    // The samples of surface `id`: (nx + 1) x (ny + 1) points of three doubles (x, y, z) each,
    // in the caller's order. `data` is read, not kept.
    virtual bool setRawData_2d_1(int id, int nx, int ny, const double* data) = 0;
    // Makes an element. With idGiven the caller's id is used as it is; otherwise a fresh id is
    // taken and written into `id`.
    virtual bool addElem(int& id, bool idGiven) = 0;
    virtual bool delElem(int id) = 0;
    virtual bool hideElem(int id) = 0;
    virtual bool showElem(int id) = 0;
};
