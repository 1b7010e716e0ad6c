// network/graph/cnElemCastException.h
//
// cnElemCastException: a recorded element that is not of the class its record says. The casts
// that turn recorded elements back into network objects and constraints throw it; the plan
// rebuilding catches it, reports the record as unusable and makes no step. Nothing else throws it.
#pragma once

#include <exception>

class cnElemCastException : public std::exception {
public:
    explicit cnElemCastException(const char* text) : text_(text) {}   // a literal; not owned
    const char* what() const noexcept override { return text_; }
    const char* getText() const { return text_; }

private:
    const char* text_;
};
