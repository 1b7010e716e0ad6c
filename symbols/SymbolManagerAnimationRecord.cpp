// symbols/SymbolManagerAnimationRecord.cpp
#include "symbols/SymbolManager.h"
