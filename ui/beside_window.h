#pragma once

class QWidget;

namespace stemning::ui {

// Moves `window` beside `owner` within the screen's available area: to its right where there is
// room, else to its left, else over it, and never beyond the screen's edges.
void PlaceBeside(QWidget &window, const QWidget &owner);

} // namespace stemning::ui
