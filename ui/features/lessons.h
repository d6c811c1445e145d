#pragma once

#include "window_link.h"

#include <QObject>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;

namespace stemning::ui {

// The window's lessons: a whole setup opened (Ctrl+O, a file dropped on the window, an example
// lesson) or saved (Ctrl+S) as a .stemning file. An opened setup is handed to the window
// through `opened`; a file that is not one is named in a message, the window left as it was.
class Lessons : public QObject {
    Q_OBJECT

public:
    explicit Lessons(WindowLink link);

    QAction *OpenAction() const { return open_; }
    QAction *SaveAction() const { return save_; }
    // "Eksempler": a submenu of the example lessons found, by their titles.
    void AddExamples(QMenu &menu);
    // Where the example lessons are looked for.
    void SetExampleFolders(QStringList folders) { exampleFolders_ = std::move(folders); }

    bool OpenFile(const QString &path);
    // The same for a path as the file system's own bytes (a command-line argument), which
    // need not be valid UTF-8.
    bool OpenPath(const std::string &path);

signals:
    void opened(const lesson::Setup &setup);
    // After `opened`, when the setup was chosen in the dialog: the keyboard goes where the new
    // setup is played from.
    void openedFromDialog();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override; // a .stemning file dropped

private:
    // The example lessons found: their titles and paths.
    std::vector<std::pair<QString, QString>> Examples() const;
    void OpenWithChooser();
    void SaveWithChooser();

    WindowLink link_;
    QAction *open_;
    QAction *save_;
    QStringList exampleFolders_;
};

} // namespace stemning::ui
