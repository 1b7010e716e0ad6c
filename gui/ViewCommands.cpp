// gui/ViewCommands.cpp
#include "gui/ViewCommands.h"
