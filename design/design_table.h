#pragma once

// The designed window as data: every control's name, kind, place, text and range, the
// harmonic grid, the Tab order and the texts of the window itself. Plain C++, so that the
// window and the page are built from the same table.

#include <array>
#include <vector>

namespace stemning::ui {

// A control's place in the window, in pixels.
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline constexpr int ClientWidth = 631;
inline constexpr int ClientHeight = 629;
inline constexpr int FontPixelSize = 11;

enum class ControlKind { Label, HorizontalSlider, CheckBox, Edit, Button, Panel, Bar, Frame };

// One control of the window other than the harmonic grid.
struct ControlSpec {
    const char *name;
    ControlKind kind;
    Box geometry; // left, top, width, height; labels take their width and height from the text
    const char *text = "";
    bool visible = true;
    bool enabled = true;
    bool grey = false;         // label drawn in GrayColour
    int minimum = 0, maximum = 0, position = 0;
    const char *hint = nullptr;
    const char *frame = nullptr; // the frame a bar lies in; its geometry is relative to it
};

// One column of the harmonic grid: harmonic number k + 1.
struct HarmonicColumnSpec {
    int sliderLeft, sliderWidth;
    const char *sineValueName;
    int sineValueLeft;
    const char *cosineValueName;
    int cosineValueLeft;
    int amplitudeLeft;
    const char *numberName; // the grey harmonic number under the column; none for k = 0
    int numberLeft;
    const char *numberText;
};

inline constexpr int SineSliderTop = 216;
inline constexpr int CosineSliderTop = 392;
inline constexpr int SliderHeight = 121;
inline constexpr int SineValueTop = 360;
inline constexpr int CosineValueTop = 536;
inline constexpr int AmplitudeTop = 584;
inline constexpr int NumberTop = 608;
// The part of the window a saved picture of the curve shows.
inline constexpr Box PlotPictureArea{230, 16, 331, 145};
inline constexpr int HarmonicMinimum = -100; // the top end of a vertical slider
inline constexpr int HarmonicMaximum = 100;

const std::vector<ControlSpec> &ControlTable();
// The entry of the table named `name`; there must be one.
const ControlSpec &ControlNamed(const char *name);
const std::array<HarmonicColumnSpec, 14> &HarmonicColumns();

// The focus order of the Tab key, by control name.
const std::vector<const char *> &TabOrder();

const char *WindowCaption();
const char *WindowHint();

} // namespace stemning::ui
