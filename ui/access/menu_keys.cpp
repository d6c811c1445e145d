#include "menu_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace stemning::ui {
namespace {

class SpaceChooses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *menu = qobject_cast<QMenu *>(watched);
        if (menu == nullptr || key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier ||
            menu->activeAction() == nullptr) {
            return false;
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
        return true;
    }
};

} // namespace

void LetSpaceChoose(QMenu &menu) {
    auto *filter = new SpaceChooses(&menu);
    menu.installEventFilter(filter);
    for (QMenu *submenu : menu.findChildren<QMenu *>()) {
        submenu->installEventFilter(filter);
    }
}

void HighlightFirstEntryOnShow(QMenu &menu) {
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] {
        // Once the menu is on the screen, as the Down key does there: a highlight set before
        // is dropped as it opens, and one set from the program's side leaves the focus with
        // the menu when it closes, so that a screen reader does not hear it come back.
        QTimer::singleShot(0, &menu, [&menu] {
            if (menu.activeAction() == nullptr) {
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                QApplication::sendEvent(&menu, &down);
            }
        });
    });
}

} // namespace stemning::ui
