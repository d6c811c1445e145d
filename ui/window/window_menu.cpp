/*
 * Builds a fresh menu from the stored groups at each Show.
 */
#include "window_menu.h"
#include "tr.h"

#include "menu_keys.h"

#include <QMenu>
#include <QWidget>

namespace stemning::ui {

WindowMenu::WindowMenu(QWidget *window) : QObject(window), window_(window) {}

void WindowMenu::Show(const QPoint &globalPosition, bool fromKeyboard) {
    QMenu menu(window_);
    menu.setTitle(Tr("Menu")); // what a screen reader calls it
    for (const Group &fill : groups_) {
        // The address tells the first group apart, since two std::function objects cannot be
        // compared.
        if (&fill != &groups_.front()) {
            menu.addSeparator();
        }
        fill(menu);
    }
    LetSpaceChoose(menu);
    if (fromKeyboard) {
        HighlightFirstEntryOnShow(menu);
    }
    // Blocks until the menu closes, so the local menu lives long enough.
    menu.exec(globalPosition);
}

} // namespace stemning::ui
