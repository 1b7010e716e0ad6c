// gui/ConsoleWindow.cpp
#include "gui/ConsoleWindow.h"
