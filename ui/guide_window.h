#pragma once

#include <QWidget>

class QTextBrowser;

namespace stemning::ui {

// "Vejledning": the Danish guide to the window, its keys and experiments for a lesson, shown
// beside the main window. Escape closes it. Its text follows the desktop's font size.
class GuideWindow : public QWidget {
    Q_OBJECT

public:
    explicit GuideWindow(QWidget *owner);
    QTextBrowser *Browser() const { return browser_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override; // Escape closes

private:
    QTextBrowser *browser_;
};

} // namespace stemning::ui
