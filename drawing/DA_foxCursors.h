// drawing/DA_foxCursors.h
//
// The 13 pointer pictures of the screen canvas, selected by index: 0 the default arrow, 1 to 7
// arrows with a badge for the drawing tools, 8 to 12 colour cursors for placing elements.
// The pictures are our own drawings kept as data in the .cpp; indices are shared with the
// symbol manager, so never reorder them.
#pragma once

namespace FX {
class FXApp;
class FXCursor;
}

// Number of distinct canvas cursors; valid indices are 0 .. kDAFoxCursorCount - 1.
constexpr int kDAFoxCursorCount = 13;

// A new cursor for `index`, owned by the caller and not yet created on the display (call
// create() once the application is connected). Index 0 is a 16 × 16 monochrome arrow with its
// hot spot at the top-left corner, 1..7 are 32 × 32 monochrome with the hot spot at the top-left
// corner, 8..12 are 32 × 32 colour cursors read from GIF pictures with the hot spot at (13, 13).
// Any other index (the symbol manager may ask for 13) gives cursor 0.
FX::FXCursor* makeDAFoxCursor(FX::FXApp* app, int index);
