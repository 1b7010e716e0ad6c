// planar/CSConfigInfo.h
//
// CSConfigInfo: the configuration tags an element hands to the planar solver to say which of two
// configurations it means. CSConfigInfo2 is the two-valued tag of the half-plane hint; the solver
// and the hint keep a pointer to a tag and never own or free it, so a tag must outlive them.
#pragma once

class CSConfigInfo {
public:
    virtual ~CSConfigInfo() = default;

    virtual int isFalse() const = 0;         // 1 when the tag says "false"
    virtual const char* className() const;   // "CSConfigInfo"
    virtual int value() const;               // the tag as a number: 1 true, 0 false
};

class CSConfigInfo2 : public CSConfigInfo {
public:
    int isFalse() const override;            // not isTrue
    // "CSConfigInfo2, is : true" or "CSConfigInfo2, is : false".
    const char* className() const override;
    int value() const override;              // isTrue

    virtual int isTrue() const = 0;          // 1 for the true tag, 0 for the false one
    virtual char letter() const = 0;         // 'T' or 'F': the head of the hint's default name

    char sideChar() const { return letter(); }   // the solver's name for letter
};

class CSConfigInfo2_True : public CSConfigInfo2 {
public:
    int isTrue() const override;    // 1
    char letter() const override;   // 'T'
};

class CSConfigInfo2_False : public CSConfigInfo2 {
public:
    int isTrue() const override;    // 0
    char letter() const override;   // 'F'
};
