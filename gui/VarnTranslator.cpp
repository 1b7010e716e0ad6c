// gui/VarnTranslator.cpp
#include "gui/VarnTranslator.h"
