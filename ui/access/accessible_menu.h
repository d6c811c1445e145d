#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPointer>

class QAction;
class QMenu;

namespace stemning::ui {

// The window's popup menus as assistive technology sees them. Qt's own menu items report
// that they are checked but never that they can be, so a screen reader says nothing of a
// switch that is off; here a checkable entry is a check box in its menu, and says "not
// checked" too. Every other entry is the menu item Qt shows, a separator, or the entry of a
// submenu with that submenu as its child.
class AccessibleMenu : public QAccessibleWidget {
public:
    explicit AccessibleMenu(QMenu *menu);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text t) const override;
    QAccessibleInterface *parent() const override;

private:
    QMenu *Menu() const;
};

// A window whose popup menu, while it is open, is its last child, and has the window as its
// parent: a screen reader then finds the menu where it looks for it and says its name as the
// keyboard enters it (Qt leaves popups out of the application's windows).
class AccessibleWindowWithMenu : public QAccessibleWidget {
public:
    explicit AccessibleWindowWithMenu(QWidget *window) : QAccessibleWidget(window, QAccessible::Client) {}

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QMenu *OpenMenu() const;
};

class AccessibleMenuEntry : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit AccessibleMenuEntry(QAction *action);

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    // The menu that shows the entry now, if any.
    QMenu *Menu() const;

    QPointer<QAction> action_;
};

} // namespace stemning::ui
