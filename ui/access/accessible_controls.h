#pragma once

namespace stemning::ui {

// Has screen readers see the window's sliders with their Danish names and the values the
// window shows, and the plot as a graphic. Call once, before the window is made.
void InstallAccessibility();

} // namespace stemning::ui
