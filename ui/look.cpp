#include "look.h"

#include <QApplication>
#include <QFontInfo>
#include <QStyle>
#include <QStyleFactory>

namespace stemning::ui {
namespace {

// The light palette the window is designed in (Fusion's light colours), as ARGB, for the
// active and inactive window and for disabled controls. It is set whole: Fusion's own
// standard palette turns dark on a dark desktop, and any colour left unset is taken from the
// platform theme's.
struct PaletteEntry {
    QPalette::ColorRole role;
    QRgb normal, disabled;
};

constexpr PaletteEntry DesignedPalette[] = {
    {QPalette::WindowText, 0xff000000, 0xffbebebe},   {QPalette::Button, 0xffefefef, 0xffefefef},
    {QPalette::Light, 0xffffffff, 0xffffffff},        {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
    {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},         {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
    {QPalette::Text, 0xff000000, 0xffbebebe},         {QPalette::BrightText, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText, 0xff000000, 0xffbebebe},   {QPalette::Base, 0xffffffff, 0xffefefef},
    {QPalette::Window, 0xffefefef, 0xffefefef},       {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
    {QPalette::Highlight, 0xff308cc6, 0xff919191},    {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
    {QPalette::Link, 0xff0000ff, 0xff0000ff},         {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7}, {QPalette::NoRole, 0xff000000, 0xff000000},
    {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},  {QPalette::ToolTipText, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
};

QPalette Designed() {
    QPalette palette;
    for (const PaletteEntry &entry : DesignedPalette) {
        const QColor normal = QColor::fromRgba(entry.normal);
        palette.setColor(QPalette::Active, entry.role, normal);
        palette.setColor(QPalette::Inactive, entry.role, normal);
        palette.setColor(QPalette::Disabled, entry.role, QColor::fromRgba(entry.disabled));
    }
    return palette;
}

// On a machine whose only fonts are those the window's font package brings, fontconfig may
// answer "sans-serif" with the monospaced face of that package, and the menus, dialogs and the
// guide would be drawn in it. The window's own face, which the package brings too, serves them
// instead.
void AvoidMonospacedText() {
    QFont font = QApplication::font();
    if (QFontInfo(font).fixedPitch()) {
        font.setFamilies({QStringLiteral("Liberation Sans")});
        QApplication::setFont(font);
    }
}

} // namespace

void PinDesignedLook() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); // the application owns it
    QApplication::setPalette(Designed());
    AvoidMonospacedText();
}

} // namespace stemning::ui
