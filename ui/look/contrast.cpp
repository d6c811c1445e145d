/*
 * Holds two complete sets of window colours and two palettes, and one flag that picks between them
 * for every function here. Switching the flag paints nothing by itself. The application palette
 * has to be set again from ApplicationPalette, while widgets given their colours through PaintAs
 * carry a mark, which RepaintAll reads to colour them anew. Text smoothing follows the same flag
 * through a pass of its own, so a full switch sets the flag first and then runs all three.
 */
#include "contrast.h"

#include "layout.h"
#include "widgets.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace stemning::ui {
namespace {

// Shared by the whole process, not kept per window; it has to be set before colours are asked for.
bool highContrast = false;

const WindowColours Designed{
    .background = ActiveBorderColour,
    .panel = InactiveBorderColour,
    .text = Qt::black,
    .quietText = GrayColour,
    .zeroBar = GrayTextColour,
    .curve = Qt::black,
    .curveWidth = 1,
    .sliderThumb = {},
    .sliderThumbEdge = QColor(0x76, 0x76, 0x76), // 3.6:1 on the groove, 4.3:1 on the thumb
};

const WindowColours Contrasting{
    .background = Qt::white,
    .panel = Qt::white,
    .text = Qt::black,
    .quietText = Qt::black,
    .zeroBar = QColor(0x80, 0x80, 0x80), // 3.9:1 on white, and apart from the black thumbs
    .curve = Qt::black,
    .curveWidth = 3,
    .sliderThumb = Qt::black,
    .sliderThumbEdge = {},
};

// The palettes, as ARGB, for the active and inactive window and for disabled controls. Each
// is set whole: any colour left unset would come from the platform theme's. The designed one
// is Fusion's light palette with a darker highlight, so that white on it reads at 4.6:1; the
// high-contrast one is black on white, its disabled text still 7.9:1.
struct PaletteEntry {
    QPalette::ColorRole role;
    // The first pair serves the designed look, the second high contrast; normal covers both the
    // active and the inactive window.
    QRgb normal, disabled, contrastNormal, contrastDisabled;
};

constexpr PaletteEntry Palettes[] = {
    {QPalette::WindowText, 0xff000000, 0xffbebebe, 0xff000000, 0xff505050},
    {QPalette::Button, 0xffefefef, 0xffefefef, 0xffffffff, 0xffffffff},
    {QPalette::Light, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::Midlight, 0xffcacaca, 0xffcacaca, 0xffffffff, 0xffffffff},
    {QPalette::Dark, 0xff9f9f9f, 0xffbebebe, 0xff000000, 0xff505050},
    {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8, 0xff000000, 0xff505050},
    {QPalette::Text, 0xff000000, 0xffbebebe, 0xff000000, 0xff505050},
    {QPalette::BrightText, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText, 0xff000000, 0xffbebebe, 0xff000000, 0xff505050},
    {QPalette::Base, 0xffffffff, 0xffefefef, 0xffffffff, 0xffffffff},
    {QPalette::Window, 0xffefefef, 0xffefefef, 0xffffffff, 0xffffffff},
    {QPalette::Shadow, 0xff767676, 0xffb1b1b1, 0xff000000, 0xff505050},
    {QPalette::Highlight, 0xff2a7ab0, 0xff919191, 0xff000000, 0xff505050},
    {QPalette::HighlightedText, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::Link, 0xff0000ff, 0xff0000ff, 0xff0000c0, 0xff0000c0},
    {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff, 0xff800080, 0xff800080},
    {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7, 0xffffffff, 0xffffffff},
    {QPalette::NoRole, 0xff000000, 0xff000000, 0xff000000, 0xff000000},
    {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc, 0xffffffff, 0xffffffff},
    {QPalette::ToolTipText, 0xff000000, 0xff000000, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000, 0xff505050, 0xff505050},
};

// The dynamic property in which PaintAs leaves the Paint value as an int. A widget has one such
// mark, so a later PaintAs replaces the earlier kind.
const char *const PaintProperty = "stemningPaint";

// Only Window sets a background and a text colour together; the other kinds change one role and
// leave the rest. A new Paint value needs its own case here, or marking a widget with it colours
// nothing.
void Apply(QWidget *widget, Paint what) {
    const WindowColours &c = CurrentColours();
    switch (what) {
    case Paint::Window:
        SetPaletteColour(widget, QPalette::Window, c.background);
        SetPaletteColour(widget, QPalette::WindowText, c.text);
        break;
    case Paint::QuietText:
        SetPaletteColour(widget, QPalette::WindowText, c.quietText);
        break;
    case Paint::Panel:
        SetPaletteColour(widget, QPalette::Window, c.panel);
        break;
    case Paint::ZeroBar:
        SetPaletteColour(widget, QPalette::Window, c.zeroBar);
        break;

    }
}

// Each sRGB channel is made linear before weighting, and the weights add up to 1. For the grey
// 0x80, 0.502 becomes about 0.216, which against white gives 1.05 / 0.266, or 3.9:1. Alpha plays
// no part.
double Luminance(const QColor &colour) {
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

bool HighContrast() { return highContrast; }

void SetHighContrast(bool on) { highContrast = on; }

// The reference is to one of two constants, so one kept across a switch still shows the old
// colours; ask again after each switch.
const WindowColours &CurrentColours() { return highContrast ? Contrasting : Designed; }

QPalette ApplicationPalette() {
    QPalette palette;
    for (const PaletteEntry &entry : Palettes) {
        // fromRgba keeps the alpha, which the designed placeholder text needs: 0x80000000 is
        // half-transparent black.
        const QColor normal = QColor::fromRgba(highContrast ? entry.contrastNormal : entry.normal);
        palette.setColor(QPalette::Active, entry.role, normal);
        palette.setColor(QPalette::Inactive, entry.role, normal);
        palette.setColor(QPalette::Disabled, entry.role,
                         QColor::fromRgba(highContrast ? entry.contrastDisabled : entry.disabled));
    }
    return palette;
}

void ApplyTextSmoothing(QWidget *window) {
    const QFont::StyleStrategy strategy = highContrast ? QFont::NoAntialias : QFont::PreferDefault;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren leaves out the window itself.
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        // Child dialogs are found too, but they are windows of their own and are passed over.
        // Fonts that already have the strategy are not set again.
        if (widget->window() == window && widget->font().styleStrategy() != strategy) {
            QFont font = widget->font();
            font.setStyleStrategy(strategy);
            widget->setFont(font);
        }
    }
}

void PaintAs(QWidget *widget, Paint what) {
    widget->setProperty(PaintProperty, static_cast<int>(what));
    Apply(widget, what);
}

void RepaintAll(QWidget *window) {
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        const QVariant what = widget->property(PaintProperty);
        // A widget never marked gives an invalid QVariant. Testing the number instead would miss
        // Paint::Window, whose value is 0.
        if (what.isValid()) {
            Apply(widget, static_cast<Paint>(what.toInt()));
        }
    }
    window->update();
}

// The order of the colours does not matter, as the lighter is always divided by the darker. Black
// and white give 1.05 / 0.05 = 21, equal colours 1.
double ContrastRatio(const QColor &a, const QColor &b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace stemning::ui
