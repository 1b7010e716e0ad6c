// symbols/IInstructor.h
//
// IInstructor: the receiver of the instruction texts of interactive creation (the status line
// of the main window). InstructorDummy discards them; a drawing makes one when none is set.
#pragma once

class IInstructor {
public:
    virtual ~IInstructor() = default;
    virtual void showInstruction(const char* text) = 0;
};

class InstructorDummy : public IInstructor {
public:
    void showInstruction(const char*) override {}
};
