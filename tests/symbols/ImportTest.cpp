// tests/symbols/ImportTest.cpp
