#pragma once

#include <QWidget>

class QTextBrowser;

namespace stemning::ui {

// "Vejledning": the guide to the window, its keys and experiments for a lesson, in the language
// in use, shown beside the main window. Escape closes it. Its text follows the desktop's font
// size.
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

// The guide's page in `folder` for the language in use: <folder>/<code>/index.html where that
// language has one, else the Danish <folder>/index.html.
QString GuidePage(const QString &folder);

// With a screen reader running, opens the guide as the package installs it
// (share/doc/stemning/vejledning beside the program's bin folder), in the language in use, in
// the desktop's browser,
// where the reader says its links and the text of its pictures; Qt's text view tells it of
// neither. False, and nothing opened, without a screen reader, an installed guide or a browser.
bool OpenInstalledGuideForScreenReader();

} // namespace stemning::ui
