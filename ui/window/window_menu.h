#pragma once

#include <QObject>
#include <QPoint>

#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace stemning::ui {

// The window's menu (a right click, the Menu key, Shift+F10), titled "Menu": the entries the
// features hand in, group by group with a line between the groups. Opened from the keyboard,
// it comes up on its first entry; Space chooses as Enter does.
class WindowMenu : public QObject {
    Q_OBJECT

public:
    using Group = std::function<void(QMenu &)>;
    explicit WindowMenu(QWidget *window);
    // A group of entries, put in the menu each time it opens (a list that changes stays new).
    void AddGroup(Group fill) { groups_.push_back(std::move(fill)); }
    void Show(const QPoint &globalPosition, bool fromKeyboard);

private:
    QWidget *window_;
    std::vector<Group> groups_;
};

} // namespace stemning::ui
