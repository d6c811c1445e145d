#pragma once

namespace stemning::ui {

// Pins the look the window is designed in: Qt's Fusion style with its own light palette (or
// its high-contrast one), so that neither a dark desktop theme nor a style override changes a
// pixel of it. Call once the application object exists, before the window is made.
void PinDesignedLook();

} // namespace stemning::ui
