/*
 * Lets a screen reader walk from a window into its open popup menu, on to the menu's entries and
 * into their submenus, and back up again. The window counts the open menu as one more child behind
 * its own, a menu has its actions as children, and an entry has its submenu, if there is one. The
 * steps up and down must agree, so child(), indexOfChild() and parent() are to be changed
 * together. Neighbours are fetched through QAccessible::queryAccessibleInterface(), and the
 * answers are worked out from the live menus and actions at each call.
 */
#include "accessible_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWindow>

namespace stemning::ui {

AccessibleMenu::AccessibleMenu(QMenu *menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

QMenu *AccessibleMenu::Menu() const { return static_cast<QMenu *>(widget()); }

// Counts separators and hidden actions too, so that the indexes match those of child() and
// indexOfChild().
int AccessibleMenu::childCount() const { return static_cast<int>(Menu()->actions().size()); }

QAccessibleInterface *AccessibleMenu::child(int index) const {
    const QList<QAction *> actions = Menu()->actions();
    return index >= 0 && index < actions.size() ? QAccessible::queryAccessibleInterface(actions.at(index)) : nullptr;
}

// An object that is not a QAction becomes null in the cast, is not found in the list and gives -1,
// as does an action of another menu.
int AccessibleMenu::indexOfChild(const QAccessibleInterface *child) const {
    return child != nullptr ? static_cast<int>(Menu()->actions().indexOf(qobject_cast<QAction *>(child->object()))) : -1;
}

// The point is in screen coordinates, while actionAt() wants the menu's own.
QAccessibleInterface *AccessibleMenu::childAt(int x, int y) const {
    QAction *action = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(x, y)));
    return action != nullptr ? QAccessible::queryAccessibleInterface(action) : nullptr;
}

QAccessibleInterface *AccessibleMenu::focusChild() const {
    QAction *active = Menu()->activeAction();
    return active != nullptr ? QAccessible::queryAccessibleInterface(active) : nullptr;
}

QString AccessibleMenu::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        // The ampersand marks the access key and is not to be read. title() returns a copy, so the
        // menu keeps its own.
        return Menu()->title().remove(u'&');
    }
    return QAccessibleWidget::text(t);
}

QAccessibleInterface *AccessibleMenu::parent() const {
    QWidget *owner = Menu()->parentWidget();
    // A popup opened by an ordinary widget hangs under that widget's window, which matches the
    // extra child that the window reports. A submenu, whose owner is a menu, goes to the base
    // class.
    if (owner != nullptr && Menu()->isWindow() && qobject_cast<QMenu *>(owner) == nullptr) {
        return QAccessible::queryAccessibleInterface(owner->window());
    }
    return QAccessibleWidget::parent();
}

// The active popup is the innermost one, so with a submenu open the search climbs to the outermost
// menu. The result is null when the popup is no menu or belongs to another window.
QMenu *AccessibleWindowWithMenu::OpenMenu() const {
    QWidget *popup = QApplication::activePopupWidget();
    // From an open submenu up to the menu the window opened.
    while (popup != nullptr && qobject_cast<QMenu *>(popup->parentWidget()) != nullptr) {
        popup = popup->parentWidget();
    }
    auto *menu = qobject_cast<QMenu *>(popup);
    return menu != nullptr && menu->parentWidget() != nullptr && menu->parentWidget()->window() == widget() ? menu
                                                                                                             : nullptr;
}

int AccessibleWindowWithMenu::childCount() const {
    return QAccessibleWidget::childCount() + (OpenMenu() != nullptr ? 1 : 0);
}

QAccessibleInterface *AccessibleWindowWithMenu::child(int index) const {
    const int own = QAccessibleWidget::childCount();
    // With 5 children of its own, the window has the open menu at index 5.
    if (index == own && OpenMenu() != nullptr) {
        return QAccessible::queryAccessibleInterface(OpenMenu());
    }
    return QAccessibleWidget::child(index);
}

int AccessibleWindowWithMenu::indexOfChild(const QAccessibleInterface *child) const {
    // The object must be checked for null, since OpenMenu() is null while no menu is open and two
    // nulls would count as a match.
    if (child != nullptr && child->object() != nullptr && child->object() == OpenMenu()) {
        return QAccessibleWidget::childCount();
    }
    return QAccessibleWidget::indexOfChild(child);
}

AccessibleMenuEntry::AccessibleMenuEntry(QAction *action) : action_(action) {}

bool AccessibleMenuEntry::isValid() const { return action_ != nullptr; }

QObject *AccessibleMenuEntry::object() const { return action_; }

// An action can belong to several menus and to other objects as well. The visible menu is the one
// the user is in and wins; failing that, the last menu found serves, so that a closed entry still
// has a parent.
QMenu *AccessibleMenuEntry::Menu() const {
    if (action_ == nullptr) {
        return nullptr;
    }
    QMenu *any = nullptr;
    for (QObject *owner : action_->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(owner)) {
            if (menu->isVisible()) {
                return menu;
            }
            any = menu;
        }
    }
    return any;
}

// Null also when the menu has no native window yet.
QWindow *AccessibleMenuEntry::window() const {
    const QMenu *menu = Menu();
    return menu != nullptr ? menu->windowHandle() : nullptr;
}

QAccessibleInterface *AccessibleMenuEntry::parent() const {
    QMenu *menu = Menu();
    return menu != nullptr ? QAccessible::queryAccessibleInterface(menu) : nullptr;
}

// An entry that opens a submenu has that submenu as its one child.
QAccessibleInterface *AccessibleMenuEntry::child(int index) const {
    return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
}

int AccessibleMenuEntry::childCount() const { return action_ != nullptr && action_->menu() != nullptr ? 1 : 0; }

int AccessibleMenuEntry::indexOfChild(const QAccessibleInterface *child) const {
    return childCount() == 1 && child != nullptr && child->object() == action_->menu() ? 0 : -1;
}

QAccessibleInterface *AccessibleMenuEntry::childAt(int x, int y) const {
    QAccessibleInterface *submenu = child(0);
    return submenu != nullptr && submenu->rect().contains(x, y) ? submenu : nullptr;
}

QString AccessibleMenuEntry::text(QAccessible::Text t) const {
    if (action_ == nullptr) {
        return {};
    }
    switch (t) {
    case QAccessible::Name:
        // Works on a copy, so the action keeps its access key.
        return QString(action_->text()).remove(u'&');
    case QAccessible::Description:
        // Without a tooltip of its own an action gives its text as the tooltip, so one equal to
        // the name is left out to keep it from being read twice.
        return action_->toolTip() != QString(action_->text()).remove(u'&') ? action_->toolTip() : QString();
    case QAccessible::Accelerator:
        return action_->shortcut().toString(QKeySequence::NativeText);
    default:
        return {};
    }
}

QRect AccessibleMenuEntry::rect() const {
    const QMenu *menu = Menu();
    // A closed menu has no place on the screen, so its entries have an empty rectangle.
    if (menu == nullptr || !menu->isVisible()) {
        return {};
    }
    const QRect inMenu = menu->actionGeometry(action_);
    return {menu->mapToGlobal(inMenu.topLeft()), inMenu.size()};
}

QAccessible::Role AccessibleMenuEntry::role() const {
    // Tested before checkable, so a separator is a separator whatever else is set on it.
    if (action_ != nullptr && action_->isSeparator()) {
        return QAccessible::Separator;
    }
    return action_ != nullptr && action_->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
}

QAccessible::State AccessibleMenuEntry::state() const {
    QAccessible::State s;
    const QMenu *menu = Menu();
    // Nothing but invisible is set here; the lines below can then use the action and the menu
    // without further checks.
    if (action_ == nullptr || menu == nullptr || !menu->isVisible() || !action_->isVisible()) {
        s.invisible = true;
        return s;
    }
    s.focusable = !action_->isSeparator();
    s.checkable = action_->isCheckable();
    s.checked = action_->isChecked();
    s.disabled = !action_->isEnabled();
    // The highlighted entry counts as both focused and selected, in step with focusChild() of the
    // menu.
    s.focused = s.selected = menu->activeAction() == action_;
    if (action_->menu() != nullptr) {
        s.hasPopup = s.expandable = true;
        s.expanded = action_->menu()->isVisible();
        s.collapsed = !s.expanded;
    }
    return s;
}

void *AccessibleMenuEntry::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
}

// Offers at most one action, and none for a separator or a disabled entry. A submenu comes before
// checkable, so an entry with both only opens its submenu.
QStringList AccessibleMenuEntry::actionNames() const {
    if (action_ == nullptr || action_->isSeparator() || !action_->isEnabled()) {
        return {};
    }
    if (action_->menu() != nullptr) {
        return {showMenuAction()};
    }
    return {action_->isCheckable() ? toggleAction() : pressAction()};
}

void AccessibleMenuEntry::doAction(const QString &actionName) {
    // Turns away names the entry does not offer right now. The list is empty when the action is
    // null, so the code below may use it unchecked.
    if (!actionNames().contains(actionName)) {
        return;
    }
    QMenu *menu = Menu();
    if (action_->menu() != nullptr) {
        if (menu != nullptr) {
            menu->setActiveAction(action_); // opens the submenu beside its entry
        }
        return;
    }
    // As a click on the entry: the menu closes and the entry does what it does.
    if (menu != nullptr) {
        menu->setActiveAction(action_);
    }
    // Runs the action before the menus are hidden; a checkable entry is toggled by this as well.
    action_->activate(QAction::Trigger);
    // Hides the entry's menu and then each menu above it, up to the first parent that is not a
    // menu. A null menu ends the loop at once, so an entry outside any menu is still triggered.
    for (QWidget *open = menu; qobject_cast<QMenu *>(open) != nullptr; open = open->parentWidget()) {
        open->hide();
    }
}

// Gives the same shortcut whatever action is asked about, as an entry offers no more than one.
QStringList AccessibleMenuEntry::keyBindingsForAction(const QString &) const {
    if (action_ == nullptr || action_->shortcut().isEmpty()) {
        return {};
    }
    return {action_->shortcut().toString(QKeySequence::NativeText)};
}

} // namespace stemning::ui
