// tests/support/ZeroDumpLine.h
//
// One line of the zero finder's dump file ("nst.txt"): the guessed object's name, the path
// parameter, then the guessed angle (degrees) of every zero the search found.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace kelo::test {

struct ZeroDumpLine {
    std::string name;
    double pathParam = 0.0;
    std::vector<double> angles;
};

inline ZeroDumpLine parseZeroDumpLine(const std::string& line) {
    ZeroDumpLine dump;
    std::istringstream fields(line);
    fields >> dump.name >> dump.pathParam;
    for (double angle = 0.0; fields >> angle;) dump.angles.push_back(angle);
    return dump;
}

}  // namespace kelo::test
