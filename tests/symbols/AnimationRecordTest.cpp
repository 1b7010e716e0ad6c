// tests/symbols/AnimationRecordTest.cpp
