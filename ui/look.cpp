#include "look.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace stemning::ui {

void PinDesignedLook() {
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setStyle(fusion); // the application takes ownership
    QApplication::setPalette(fusion->standardPalette());
}

} // namespace stemning::ui
