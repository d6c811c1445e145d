#include "extra_keys.h"
#include "tr.h"

#include "announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QToolTip>
#include <QWidget>

#include <utility>

namespace stemning::ui {

ExtraKeys::ExtraKeys(QWidget *window, Announcer *announcer, std::function<QString()> curveDescription)
    : QObject(window), window_(window), announcer_(announcer) {
    auto onKeys = [window](QKeySequence keys) { return new QShortcut(keys, window); };
    connect(onKeys(QKeySequence(Qt::SHIFT | Qt::Key_F10)), &QShortcut::activated, this, [this] {
        const QWidget *focused = window_->focusWidget() != nullptr ? window_->focusWidget() : window_;
        emit menuAsked(focused->mapToGlobal(focused->rect().center()));
    });
    // Ctrl+F1 shows the hint once F1 is let go, so that a screen reader, which hears of the key
    // first, knows the hint was asked for and reads it.
    connect(onKeys(QKeySequence(Qt::CTRL | Qt::Key_F1)), &QShortcut::activated, this, [this] { hintKeyDown_ = true; });
    connect(onKeys(QKeySequence(Qt::Key_Escape)), &QShortcut::activated, this, [this] {
        if (QToolTip::isVisible()) {
            QToolTip::hideText();
        }
        emit escapePressed();
    });
    connect(onKeys(QKeySequence(Qt::CTRL | Qt::Key_K)), &QShortcut::activated, this,
            [this, describe = std::move(curveDescription)] { announcer_->Announce(describe()); });
    window->installEventFilter(this);
}

bool ExtraKeys::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window_ && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && !key->isAutoRepeat() && std::exchange(hintKeyDown_, false)) {
            ShowHintOfFocusedControl();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ExtraKeys::ShowHintOfFocusedControl() {
    QWidget *focused = window_->focusWidget();
    if (focused == nullptr || focused->toolTip().isEmpty()) {
        announcer_->Announce(Tr("Ingen hjælpetekst her")); // the key is never silent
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
