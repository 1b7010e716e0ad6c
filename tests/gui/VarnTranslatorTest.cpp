// tests/gui/VarnTranslatorTest.cpp
