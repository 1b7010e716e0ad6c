// tests/symbols/ExportTest.cpp
