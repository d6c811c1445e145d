#pragma once

class QWidget;

namespace stemning::ui {

// Notes where the program itself has put `owner` (centred as it starts, say). A companion may
// later move a window that still stands there, never one the user has moved.
void RememberPlacement(QWidget &owner);

// Moves `window` beside `owner` within the screen's available area, off it: to its right
// where there is room, else to its left. Where neither side has room, and the user has not
// moved `owner`, `owner` moves toward a screen edge just far enough to make room. Only where
// even that leaves none does `window` stand over the edge of `owner`, never beyond the screen.
void PlaceBeside(QWidget &window, QWidget &owner);

// The widest `window` (without its frame) may be and still stand beside `owner`, moving
// `owner` as PlaceBeside would.
int WidestBeside(const QWidget &window, const QWidget &owner);

// Gives the keyboard back to `owner`, on the control that had it, whenever `companion` is
// closed or hidden while it had the keyboard.
void ReturnKeyboardOnClose(QWidget &companion, QWidget &owner);

} // namespace stemning::ui
