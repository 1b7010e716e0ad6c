#include "symbols/SymbolManager.h"
