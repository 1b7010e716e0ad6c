// drawing/DrawAssi3Dcli.h
//
// DrawAssi3Dcli: the client of the outside 3-D viewer. It starts the viewer program (no shell)
// with a pipe to its standard input and writes one binary record per call: a 32-bit opcode,
// 32-bit ints and, for surface data, 64-bit doubles, all in host byte order, no padding.
//
// Before editing: the viewer is not ours and may be missing, quit or stop reading at any time. A
// failed start, a failed write or a record the viewer does not take within about 2 s leaves the
// client without a pipe and every call answers false; a write to a viewer that has gone must
// never raise SIGPIPE in this process, and a viewer that reads nothing must never block it.
#pragma once

#include "drawing/DrawAssi3D.h"

#include <deque>
#include <sys/types.h>

class DrawAssi3Dcli : public DrawAssi3D {
public:
    // Starts `command` (a program name looked up in the absolute directories of PATH, optionally
    // followed by arguments separated by blanks; no shell expansion). The text is not copied: it must outlive the client. A program
    // that cannot be started prints one ERROR: line and leaves the client without a pipe.
    explicit DrawAssi3Dcli(const char* command);
    // Closes the pipe, so the viewer reads end of input, and reaps it.
    ~DrawAssi3Dcli() override;
    DrawAssi3Dcli(const DrawAssi3Dcli&) = delete;
    DrawAssi3Dcli& operator=(const DrawAssi3Dcli&) = delete;

    // Record 0: id, nx, ny, then (nx + 1) * (ny + 1) * 3 doubles when nx and ny are at least 0.
    // Null data with samples to send writes nothing and answers false.
    bool setRawData_2d_1(int id, int nx, int ny, const double* data) override;
    // Record 1 with the id. Fresh ids are 0, 1, 2, ... in order of the calls without an id; ids
    // given by callers are not checked against them. Without a pipe `id` is left unchanged.
    bool addElem(int& id, bool idGiven) override;
    bool delElem(int id) override;    // record 2
    bool hideElem(int id) override;   // record 3
    bool showElem(int id) override;   // record 4

    bool hasPipe() const { return pipeFd_ >= 0; }   // false once starting or a write failed
    const char* command() const { return command_; }   // the command line it was started with

private:
    void start();
    // Writes one whole record; on any failure drops the pipe and answers false.
    bool writeRecord(const void* bytes, size_t size);
    bool writeIdRecord(int opcode, int id);
    void dropPipe();   // closes the pipe and reaps the viewer

    const char* command_;
    int pipeFd_ = -1;
    pid_t viewerPid_ = -1;
    std::deque<int> ids_;   // the back is the next fresh id
};
