// Keys that keyboard and screen-reader users expect beyond the designed controls.
#include "announcer.h"
#include "guide_window.h"
#include "main_window.h"
#include "beside_window.h"
#include "plot_view.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QToolTip>

#include <utility>

namespace stemning::ui {

void TForm1::BuildKeys() {
    // Shift+F10 opens the window's menu, as the Menu key does, beside the focused control.
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this), &QShortcut::activated, this, [this] {
        const QWidget *focused = focusWidget() != nullptr ? focusWidget() : this;
        ShowContextMenu(focused->mapToGlobal(focused->rect().center()), true);
    });
    // Ctrl+F1 shows the focused control's hint once F1 is let go (keyReleaseEvent), so that a
    // screen reader, which hears of the key first, knows the hint was asked for and reads it.
    // Escape hides it, and turns the live tone off.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { hintKeyDown_ = true; });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (QToolTip::isVisible()) {
            QToolTip::hideText();
        }
        SetLiveToneOn(false);
    });
    // F1, and the menu's last entry, open the guide.
    guideAction_ = new QAction(QStringLiteral("Vejledning"), this);
    guideAction_->setObjectName(QStringLiteral("actVejledning"));
    guideAction_->setShortcut(QKeySequence(Qt::Key_F1));
    guideAction_->setShortcutContext(Qt::WindowShortcut);
    connect(guideAction_, &QAction::triggered, this, &TForm1::ShowGuide);
    addAction(guideAction_);
    // Ctrl+K reads the description of the curve aloud.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this), &QShortcut::activated, this,
            [this] { announcer_->Announce(plotView_->accessibleDescription()); });
}

void TForm1::keyReleaseEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F1 && !event->isAutoRepeat() && std::exchange(hintKeyDown_, false)) {
        ShowHintOfFocusedControl();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

GuideWindow *TForm1::ShowGuide() {
    if (guide_ == nullptr && OpenInstalledGuideForScreenReader()) {
        return nullptr; // in the browser
    }
    if (guide_ == nullptr) {
        guide_ = new GuideWindow(this);
        PlaceBeside(*guide_, *this); // on the screen: beside the window where there is room
    }
    guide_->show();
    guide_->raise();
    guide_->activateWindow();
    return guide_;
}

void TForm1::ShowHintOfFocusedControl() {
    QWidget *focused = focusWidget();
    if (focused == nullptr || focused->toolTip().isEmpty()) {
        announcer_->Announce(QStringLiteral("Ingen hjælpetekst her")); // the key is never silent
        return;
    }
    QToolTip::showText(focused->mapToGlobal(QPoint(0, focused->height())), focused->toolTip(), focused);
    // Qt tells assistive technology nothing when its tooltip window appears; say so, so that
    // a screen reader presents the hint that a key asked for.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible()) {
            QAccessibleEvent shown(window, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&shown);
        }
    }
}

} // namespace stemning::ui
