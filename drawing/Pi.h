// drawing/Pi.h
//
// kPi: the one definition of pi for every library (the drawing layer is the lowest that turns
// angles). Global, so the angle code of the solver libraries reads it without a prefix.
#pragma once

constexpr double kPi = 3.141592653589793;   // the double nearest pi
