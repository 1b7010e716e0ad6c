// tests/symbols/RelaxationTest.cpp
