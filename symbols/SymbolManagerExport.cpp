// symbols/SymbolManagerExport.cpp
#include "symbols/SymbolManager.h"
