// tests/gui/gui/miniVarnWindowTest.cpp
