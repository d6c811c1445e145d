#include "look.h"
#include "contrast.h"

#include <QApplication>
#include <QFontInfo>
#include <QStyle>
#include <QStyleFactory>

namespace stemning::ui {
namespace {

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
    QApplication::setPalette(ApplicationPalette());
    AvoidMonospacedText();
}

} // namespace stemning::ui
