#pragma once

#include "design_table.h"

#include <QColor>
#include <QRect>

namespace stemning::ui {

// The classic system colours the window is designed in.
inline const QColor ActiveBorderColour{0xB4, 0xB4, 0xB4};   // window background, plot eraser
inline const QColor InactiveBorderColour{0xF4, 0xF7, 0xFC}; // Panel4
inline const QColor GrayTextColour{0x6D, 0x6D, 0x6D};       // zero bars
inline const QColor GrayColour{0x44, 0x44, 0x44};           // notes and harmonic numbers: 4.7:1

inline QRect Rect(const Box &box) { return {box.left, box.top, box.width, box.height}; }

} // namespace stemning::ui
