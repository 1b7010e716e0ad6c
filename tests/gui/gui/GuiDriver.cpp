// tests/gui/gui/GuiDriver.cpp
