// tests/gui/gui/ConsoleWindowTest.cpp
