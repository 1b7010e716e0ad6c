// planar/CSConfigInfo.cpp
#include "planar/CSConfigInfo.h"

// Gives the tags their number and text: a concrete two-valued tag supplies just isTrue and its
// letter, and isFalse, value and className are derived from isTrue, so they cannot disagree.
const char* CSConfigInfo::className() const { return "CSConfigInfo"; }
int CSConfigInfo::value() const { return isFalse() ? 0 : 1; }

int CSConfigInfo2::isFalse() const { return isTrue() ? 0 : 1; }

const char* CSConfigInfo2::className() const
{
    return isTrue() ? "CSConfigInfo2, is : true" : "CSConfigInfo2, is : false";
}

int CSConfigInfo2::value() const { return isTrue(); }

int CSConfigInfo2_True::isTrue() const { return 1; }
char CSConfigInfo2_True::letter() const { return 'T'; }

int CSConfigInfo2_False::isTrue() const { return 0; }
char CSConfigInfo2_False::letter() const { return 'F'; }
