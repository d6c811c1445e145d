#include "spoken_list.h"

#include <QAccessible>
#include <QTimer>

namespace stemning::ui {

SpokenList::SpokenList(QWidget *parent) : QListWidget(parent) {}

void SpokenList::focusInEvent(QFocusEvent *event) {
    QListWidget::focusInEvent(event); // this makes a first row current where none was
    // A moment later, once the screen reader has said the list itself: said at once, the row
    // arrived before the list and was dropped.
    QTimer::singleShot(100, this, [this] {
        if (QAccessible::isActive() && hasFocus() && currentRow() >= 0) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(currentRow());
            QAccessible::updateAccessibility(&focus);
        }
    });
}

} // namespace stemning::ui
