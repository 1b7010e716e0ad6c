// network/transfer/CSTransfObj.h
//
// CSTransfObj: the root of the transfer objects, the value-level link between a model element and
// the constraint solver. Elements derive from one transfer-object interface beside their element
// base; the solver, property editors and menus read and write values only through it. The bare
// class carries name, description and status for elements that have no value of their own.
//
// Before editing: every operation here has a default, so a deriving element overrides only what it
// stores. The status and write-mode codes below are read by the solver and by the elements.
#pragma once

// What the solver may do with a value.
enum CSTO_status : int {
    CSTO_free = 0,     // the solver may compute it
    CSTO_fixed = 1,    // the solver takes it as given
    CSTO_frozen = 2,   // fixed, and solver-side objects ignore every further change
};

// The last argument of every setter: who writes and how the implementation carries it out.
// Abstract operations pass it on unchanged; value holders and solver-side objects ignore it.
enum CSTO_writeMode : int {
    CSTO_writePlain = 0,         // copies between transfer objects and other plain writes
    CSTO_writeSolved = 1,        // the solver writing a solved value back
    CSTO_writeInteractive = 2,   // an edit by the user, carried through the solver's change protocol
};

class CSTransfObj {
public:
    virtual ~CSTransfObj();   // recorded plans that refer to it read null from then on

    virtual const char* getName() const;          // null by default
    virtual const char* getDescription() const;   // null by default; the value interfaces give their class name
    virtual int getStatus() const;                // a CSTO_status; 0 by default
    // Frozen is status 2 only; status 1 is fixed but not frozen. Deliberately not virtual.
    bool isFrozen() const { return getStatus() == CSTO_frozen; }
    virtual void setName(const char* name);       // ignored by default
    virtual void setDescription(const char* description);   // ignored by default
    virtual void setStatus(int status);           // ignored by default

    // Where a solver keeps the descriptions that use this object: set by the first solver that
    // files it, so that filing needs no look-up in a table the size of the drawing. A solver
    // checks the place against its own table before use; a copy of an object has no place.
    struct SolverPlace {
        const void* solver = nullptr;
        unsigned index = 0;
        SolverPlace() = default;
        SolverPlace(const SolverPlace&) {}
        SolverPlace& operator=(const SolverPlace&) { return *this; }
    };
    SolverPlace& solverPlace() const { return solverPlace_; }

private:
    mutable SolverPlace solverPlace_;
};
