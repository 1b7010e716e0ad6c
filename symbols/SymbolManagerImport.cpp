// symbols/SymbolManagerImport.cpp
#include "symbols/SymbolManager.h"
