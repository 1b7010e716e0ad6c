// symbols/SymbolManagerRelax.cpp
#include "symbols/SymbolManager.h"
