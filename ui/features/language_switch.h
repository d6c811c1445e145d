#pragma once

#include <QObject>

#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace stemning::ui {

// The language the program starts in: the one last chosen in its menu, else the system's.
std::string LanguageAtStart();

// "Sprog" ("Language"): the menu's languages, each named in itself, the one in use checked.
// Choosing another switches the catalogue and Qt's own texts, remembers the choice for the
// next start, and asks for the window to be made again in it.
class LanguageSwitch : public QObject {
    Q_OBJECT

public:
    explicit LanguageSwitch(QWidget *window);
    // The submenu, put in the window's menu.
    QMenu *Menu() const { return menu_; }

signals:
    // The program's texts are now in another language.
    void switched();

private:
    void Choose(const std::string &code);

    QMenu *menu_;
};

} // namespace stemning::ui
