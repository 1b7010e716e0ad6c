// tests/gui/ToolIconsTest.cpp
