// gui/miniVarnWindow.cpp
#include "gui/miniVarnWindow.h"
