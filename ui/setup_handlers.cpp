// The window's lessons: open and save a whole setup, the example lessons, a file dropped on
// the window.
#include "high_contrast.h"
#include "recording_analysis.h"
#include "main_window.h"
#include "file_dialogs.h"
#include "lesson_notes.h"
#include "safe_file.h"
#include "setup_file.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>

namespace stemning::ui {
namespace {

const QString SetupFilter = QStringLiteral("Stemning-opsætning (*.stemning)");

// A local .stemning file among dropped data, or an empty text.
QString DroppedSetup(const QMimeData *data) {
    // Exactly one local file counts: two files dropped together, or a web address, give an empty
    // text.
    if (data == nullptr || data->urls().size() != 1 || !data->urls().first().isLocalFile()) {
        return {};
    }
    const QString path = data->urls().first().toLocalFile();
    // Only the ending is checked, in any case, so "Kvint.STEMNING" passes. Whether the content is
    // a setup is found out when OpenSetupPath reads it.
    return path.endsWith(QStringLiteral(".stemning"), Qt::CaseInsensitive) ? path : QString();
}

// A file name for a setup: its title in lower case with blanks as hyphens, or "opsaetning".
QString SuggestedSetupName(const QString &title) {
    // Each run of other characters becomes one hyphen, with none at the start or the end: "Ren
    // kvint (3:2)!" first gives "ren-kvint-3-2-" and then "ren-kvint-3-2.stemning". A title
    // without letters or digits leaves the name empty and gets the fallback.
    QString name;
    for (const QChar c : title.toLower()) {
        if (c.isLetterOrNumber()) {
            name += c;
        } else if (!name.isEmpty() && !name.endsWith(u'-')) {
            name += u'-';
        }
    }
    while (name.endsWith(u'-')) {
        name.chop(1);
    }
    return (name.isEmpty() ? QStringLiteral("opsaetning") : name) + QStringLiteral(".stemning");
}

QStringList DefaultExampleFolders() {
    // Installed beside the program (/usr/share/stemning/eksempler, or below an install
    // prefix), wherever the desktop's data folders hold them, and, for a build in the source
    // tree (build/<preset>/app), the source's own.
    const QDir here(QCoreApplication::applicationDirPath());
    // The order of the folders matters: Examples keeps the first of two files with the same name.
    // This folder is added without a check, as a missing one simply lists no files.
    QStringList folders = {here.filePath(QStringLiteral("../share/stemning/eksempler"))};
    // Both must be there, so that an unrelated data/eksempler three levels up is not enough to
    // count as the source tree.
    if (here.exists(QStringLiteral("../../../data/eksempler")) && here.exists(QStringLiteral("../../../CMakePresets.json"))) {
        folders << here.filePath(QStringLiteral("../../../data/eksempler"));
    }
    folders += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("stemning/eksempler"),
                                         QStandardPaths::LocateDirectory);
    return folders;
}

} // namespace

void TForm1::BuildSetupActions() {
    // These three are used without a null check when the menu is built, and CurrentSetup and
    // ApplySetup need the notes or the analysis too, so this has to run before any of them.
    lessonNotes_ = new LessonNotes(this, announcer_);
    highContrast_ = new HighContrastSwitch(this);
    analysis_ = new RecordingAnalysis(this, announcer_);
    struct Entry {
        const char *name, *text;
        QKeySequence keys;
        void (TForm1::*handler)();
    };
    // AddSetupEntries takes the first of these as the opening entry and the last as the saving
    // one, so an added entry must keep those two at the ends.
    const Entry entries[] = {
        {"actAabnOpsaetning", "Åbn opsætning…", QKeySequence(Qt::CTRL | Qt::Key_O), &TForm1::OpenSetupWithChooser},
        {"actGemOpsaetning", "Gem opsætning…", QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::SaveSetupWithChooser},
    };
    for (const Entry &entry : entries) {
        auto *action = new QAction(QString::fromUtf8(entry.text), this);
        action->setObjectName(entry.name);
        action->setShortcut(entry.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, entry.handler);
        addAction(action); // its keys work without the menu
        setupActions_.push_back(action);
    }
    chooseOpenFile_ = [this](const QString &caption, const QString &filter) {
        return ChooseFileToOpen(this, caption, QDir::homePath(), filter);
    };
    exampleFolders_ = DefaultExampleFolders();
    // Without this Qt sends the window no drag or drop events.
    setAcceptDrops(true);
}

void TForm1::AddSetupEntries(QMenu &menu) {
    // Åbn opsætning…, Titel og note…, Gem opsætning…, Eksempler, Om lektionen.
    menu.addAction(setupActions_.front());
    menu.addAction(lessonNotes_->EditAction());
    menu.addAction(setupActions_.back());
    QMenu *examples = menu.addMenu(QStringLiteral("Eksempler"));
    examples->setObjectName(QStringLiteral("mnuEksempler"));
    // The folders are read afresh each time a menu is built, so a lesson added while the program
    // runs turns up at the next opening.
    for (const auto &[title, path] : Examples()) {
        // The action needs a path of its own, as the list from Examples is gone by the time it is
        // chosen.
        const QString file = path;
        examples->addAction(title, this, [this, file] { OpenSetupFile(file); });
    }
    // With no examples found the submenu stays in its place, greyed out.
    examples->setEnabled(!examples->isEmpty());
    menu.addAction(lessonNotes_->ShowAction());
    menu.addAction(analysis_->Action());
    menu.addAction(analysis_->RecordAction());
}

std::vector<std::pair<QString, QString>> TForm1::Examples() const {
    std::vector<std::pair<QString, QString>> found;
    for (const QString &folder : exampleFolders_) {
        const QDir dir(folder);
        // Sorted by file name within each folder; the folders themselves follow one another in the
        // order of exampleFolders_.
        for (const QString &name : dir.entryList({QStringLiteral("*.stemning")}, QDir::Files, QDir::Name)) {
            const QString path = dir.absoluteFilePath(name);
            // Compares file names, not titles. A file that could not be read was never added, so a
            // readable one of the same name in a later folder is still listed.
            if (std::any_of(found.begin(), found.end(), [&](const auto &f) { return QFileInfo(f.second).fileName() == name; })) {
                continue; // the same lesson in two folders is listed once
            }
            const lesson::ReadOutcome read = lesson::ReadSetupFile(QFile::encodeName(path).toStdString());
            if (read.setup) {
                // A lesson without a title is listed by its file name less the last ending:
                // "ren.kvint.stemning" becomes "ren.kvint".
                found.emplace_back(read.setup->title.isEmpty() ? QFileInfo(name).completeBaseName() : read.setup->title, path);
            }
        }
    }
    return found;
}

bool TForm1::OpenSetupFile(const QString &path) { return OpenSetupPath(QFile::encodeName(path).toStdString()); }

bool TForm1::OpenSetupPath(const std::string &path) {
    // The whole file is read before any control is touched, so one that cannot be read leaves the
    // window as it was.
    const lesson::ReadOutcome read = lesson::ReadSetupFile(path);
    if (!read.setup) {
        showMessage_(QStringLiteral("Kunne ikke åbne %1: %2")
                         .arg(QString::fromLocal8Bit(exporting::PathForMessage(path)), read.problem.Danish())
                         .toStdString());
        return false;
    }
    ApplySetup(*read.setup);
    lessonNotes_->Opened({read.setup->title, read.setup->note});
    // Hands over the setup that NoteFor compares with, so an opened analysis can go along when the
    // lesson is saved again.
    analysis_->Opened(*read.setup);
    return true;
}

void TForm1::OpenSetupWithChooser() {
    const QString path = chooseOpenFile_(QStringLiteral("Åbn opsætning"), SetupFilter);
    if (!path.isEmpty() && OpenSetupFile(path)) {
        GiveKeyboardBack(btnSpilTone); // as after a preset: the new setup is played from here
    } else {
        // Reached both when the dialog is cancelled and when the file cannot be opened; the
        // window's own focus widget gets the keyboard again.
        GiveKeyboardBack(focusWidget());
    }
}

void TForm1::SaveSetupWithChooser() {
    // The setup is written out before the dialog opens, and `json` must outlive the call because
    // only a view of it is passed on.
    const QByteArray json = lesson::WriteSetup(CurrentSetup());
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(json.constData());
    SaveWithChooser(QStringLiteral("Gem opsætning"), SuggestedSetupName(lessonNotes_->Text().title), SetupFilter,
                    {bytes, static_cast<std::size_t>(json.size())});
}

void TForm1::dragEnterEvent(QDragEnterEvent *event) {
    // The drop follows only if the drag is accepted here, so other data is turned away while it is
    // still being dragged.
    if (!DroppedSetup(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent *event) {
    const QString path = DroppedSetup(event->mimeData());
    if (!path.isEmpty()) {
        event->acceptProposedAction();
        // The result can be ignored, as OpenSetupPath has already shown a message if it failed.
        OpenSetupFile(path);
    }
}

} // namespace stemning::ui
