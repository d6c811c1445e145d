#pragma once

#include <QColor>
#include <QPalette>

namespace stemning::ui {

// The colours the window paints itself in: as designed, or in high contrast, where every text
// is at least 7:1 against its background, the curve is drawn thick and black on white, and
// the layout stays as it is.
struct WindowColours {
    QColor background; // the window's, and the curve's eraser
    QColor panel;      // the panel over the plot
    QColor text;
    QColor quietText;  // notes and harmonic numbers
    QColor zeroBar;    // the bars at the sliders' zero
    QColor curve;
    int curveWidth;    // in device-independent pixels
    QColor sliderThumb; // none: the style's own
    // The line around the style's own thumb, so that it stands out from its groove at 3:1 or
    // more (the style's pale thumb was 1.2:1 against it); none where the thumb is solid.
    QColor sliderThumbEdge;
};

// What a widget is painted as, so that a change of colours reaches every widget of a kind.
enum class Paint { Window, QuietText, Panel, ZeroBar };

bool HighContrast();
// Switches the colours the application and `PaintAs` use; widgets painted before take them
// by `RepaintAll`.
void SetHighContrast(bool on);
const WindowColours &CurrentColours();
// The palette of menus, dialogs and controls that go with the current colours.
QPalette ApplicationPalette();

// The window's texts drawn smooth as designed, or, in high contrast, without anti-aliasing, so
// that no stroke of a small text is drawn in grey and every pixel of it reads at 7:1.
void ApplyTextSmoothing(QWidget *window);

// Paints `widget` as `what`, in the current colours, and marks it for `RepaintAll`.
void PaintAs(QWidget *widget, Paint what);
// Paints every widget under `window` that `PaintAs` marked in the current colours.
void RepaintAll(QWidget *window);

// WCAG's contrast ratio of two opaque colours, from 1 to 21.
double ContrastRatio(const QColor &a, const QColor &b);

} // namespace stemning::ui
