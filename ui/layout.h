#pragma once

#include <QColor>
#include <QRect>

#include <array>
#include <vector>

namespace stemning::ui {

// The classic system colours the window is designed in.
inline const QColor ActiveBorderColour{0xB4, 0xB4, 0xB4};   // window background, plot eraser
inline const QColor InactiveBorderColour{0xF4, 0xF7, 0xFC}; // Panel4
inline const QColor GrayTextColour{0x6D, 0x6D, 0x6D};       // zero bars
inline const QColor GrayColour{0x44, 0x44, 0x44};           // notes and harmonic numbers: 4.7:1

inline constexpr int ClientWidth = 631;
inline constexpr int ClientHeight = 629;
inline constexpr int FontPixelSize = 11;

enum class ControlKind { Label, HorizontalSlider, CheckBox, Edit, Button, Panel, Bar, Frame };

// One control of the window other than the harmonic grid.
struct ControlSpec {
    const char *name;
    ControlKind kind;
    QRect geometry; // left, top, width, height; labels take their width and height from the text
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
