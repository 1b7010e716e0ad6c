// commands/ModelCommand.cpp
#include "commands/ModelCommand.h"

#include "commands/mdlCmdErrorManager.h"
#include "elements/SymbolParam.h"
#include "symbols/SymbolManager.h"

#include <cstdio>

// The trace is written before run, because split cuts params into words in place.
bool ModelCommand::execute(int& code, char* params) {
    if (commander_.traceOn()) std::fprintf(stderr, "%s::execute(%s)\n", className(), params);
    return run(code, params);
}

// Offers one slot per allowed word, then shrinks to the words given, so commands can test
// words.size(). "Optimize 8 20" starts with 3 slots and ends with 2, which leaves the third value
// at its default.
bool ModelCommand::split(int& code, char* params, std::vector<char*>& words) const {
    words.assign(static_cast<std::size_t>(getMaxParams()), nullptr);
    int count = 0;
    if (!splitParams(code, params, words.data(), &count)) return false;
    words.resize(static_cast<std::size_t>(count));
    return true;
}

bool ModelCommand::isCoordinateLike(const char* word) const {
    return CmdStrManager::isNumber(word) || symbols().findParam(word) != nullptr;
}

// A parameter's name wins over reading the word as a number. The scale applies only to a number:
// 90 with kRadPerDeg is stored as about 1.571, while a named parameter is returned as it is.
SymbolParam* ModelCommand::valueOperand(const char* word, int status, double scale) const {
    if (SymbolParam* param = symbols().findParam(word)) return param;
    double value = 0.0;
    if (!CmdStrManager::parseDouble(word, value)) return nullptr;
    return symbols().createParam(value * scale, status, nullptr, nullptr);
}

bool ModelCommand::created(int& code, const PrincipleElement* element) {
    if (element != nullptr) return true;
    code = MEC_notCreated;
    return false;
}

bool ModelCommand::readNumber(int& code, const char* word, int errorCode, double& value) const {
    if (CmdStrManager::parseDouble(word, value)) return true;
    return failOn(code, errorCode, word);
}

// A bad x ends the reading, so y is then left unset.
bool ModelCommand::readPosition(int& code, const char* xWord, const char* yWord, double& x,
                                double& y) const {
    return readNumber(code, xWord, MEC_errorReadingX, x) &&
           readNumber(code, yWord, MEC_errorReadingY, y);
}
