// gui/ToolIcons.cpp
#include "gui/ToolIcons.h"
