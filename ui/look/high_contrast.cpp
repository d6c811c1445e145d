/*
 * Decides the contrast at start-up and carries a later switch through palette, fonts, marked
 * widgets and curve before storing it.
 */
#include "high_contrast.h"
#include "tr.h"

#include "contrast.h"
#include "desktop_contrast.h"
#include "main_window.h"
#include "remembered_choices.h"

#include <QAction>
#include <QApplication>
#include <QSettings>

namespace stemning::ui {
namespace {

const QString RememberedKey = QStringLiteral("highContrast");

} // namespace

bool HighContrastAtStart() {
    return DesktopAsksForHighContrast() ||
           QSettings(RememberedChoicesFile(), QSettings::IniFormat).value(RememberedKey, false).toBool();
}

HighContrastSwitch::HighContrastSwitch(TForm1 *window)
    : QObject(window), window_(window), action_(new QAction(Tr("Høj kontrast"), this)) {
    action_->setObjectName(QStringLiteral("actHojKontrast"));
    action_->setCheckable(true);
    // Set before connecting, so that contrast the desktop asked for is not stored as the user's
    // choice.
    action_->setChecked(HighContrast());
    connect(action_, &QAction::toggled, this, &HighContrastSwitch::Switch);
}

void HighContrastSwitch::Switch(bool on) {
    if (on == HighContrast()) {
        return;
    }
    // The flag comes first, since the palette, smoothing and repainting below all read it.
    SetHighContrast(on);
    QApplication::setPalette(ApplicationPalette());
    ApplyTextSmoothing(window_);
    RepaintAll(window_);
    window_->RedrawCurveInCurrentColours();
    // Stored only after a real change; the early return above skips it.
    QSettings(RememberedChoicesFile(), QSettings::IniFormat).setValue(RememberedKey, on);
}

} // namespace stemning::ui
