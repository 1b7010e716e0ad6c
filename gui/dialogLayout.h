// gui/dialogLayout.h
//
// The spacing, field width and button padding of the small input dialogs, kept in one place so
// that the dialogs look alike.
#pragma once

#include <fx.h>

namespace dialogLayout {

constexpr FX::FXint kSpacing = 4;
constexpr FX::FXint kFieldColumns = 20;
constexpr FX::FXint kButtonPadX = 10;
constexpr FX::FXint kButtonPadY = 5;

}  // namespace dialogLayout
