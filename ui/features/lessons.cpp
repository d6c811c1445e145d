/*
 * Opens and saves whole setups as .stemning files for the window behind link_. The chooser, a
 * dropped file and an example entry go through OpenFile to OpenPath, which reads the file and
 * emits opened once a setup has come out of it, or tells a message. Saving takes the setup from
 * the window, turns it into JSON and hands the bytes to the shared chooser. The example folders
 * are searched when AddExamples runs, so SetExampleFolders has to come before it.
 */
#include "lessons.h"
#include "tr.h"

#include "file_dialogs.h"
#include "safe_file.h"
#include "setup_file.h"
#include "widgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

namespace stemning::ui {
namespace {

QString SetupFilter() { return Tr("Stemning-opsætning (*.stemning)"); }

// A local .stemning file among dropped data, or an empty text.
QString DroppedSetup(const QMimeData *data) {
    // Two files dropped together give nothing, as does a web address. Only the number of files,
    // the place and the ending are judged here; whether the content is a setup shows when OpenPath
    // reads it.
    if (data == nullptr || data->urls().size() != 1 || !data->urls().first().isLocalFile()) {
        return {};
    }
    const QString path = data->urls().first().toLocalFile();
    return path.endsWith(QStringLiteral(".stemning"), Qt::CaseInsensitive) ? path : QString();
}

// A file name for a setup: its title in lower case with blanks as hyphens, or "opsaetning".
QString SuggestedSetupName(const QString &title) {
    // A run of other characters becomes one hyphen, and none is put first: "Kor 3: Dur & mol"
    // gives "kor-3-dur-mol.stemning". Slashes and dots go the same way, so a title can't name
    // another folder.
    QString name;
    for (const QChar c : title.toLower()) {
        if (c.isLetterOrNumber()) {
            name += c;
        } else if (!name.isEmpty() && !name.endsWith(u'-')) {
            name += u'-';
        }
    }
    name.truncate(100); // a name a file system takes, whatever the title's length
    // Comes after the cut, which can itself leave a hyphen last. A title of signs alone is empty
    // by now and takes the fallback name.
    while (name.endsWith(u'-')) {
        name.chop(1);
    }
    return (name.isEmpty() ? Tr("file name", "opsaetning") : name) + QStringLiteral(".stemning");
}

// The order counts: when two folders hold a file of the same name, Examples lists the one it reads
// first. The first folder is not checked, since a missing one just lists no files.
QStringList DefaultExampleFolders() {
    // Installed beside the program (/usr/share/stemning/eksempler, or below an install
    // prefix), wherever the desktop's data folders hold them, and, for a build in the source
    // tree (build/<preset>/app), the source's own.
    const QDir here(QCoreApplication::applicationDirPath());
    QStringList folders = {here.filePath(QStringLiteral("../share/stemning/eksempler"))};
    if (here.exists(QStringLiteral("../../../data/eksempler")) && here.exists(QStringLiteral("../../../CMakePresets.json"))) {
        folders << here.filePath(QStringLiteral("../../../data/eksempler"));
    }
    folders += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("stemning/eksempler"),
                                         QStandardPaths::LocateDirectory);
    return folders;
}

} // namespace

// The base class reads link.window before link is moved from; the initialisers after that use
// link_, which must therefore stay declared ahead of the actions.
Lessons::Lessons(WindowLink link)
    : QObject(link.window), link_(std::move(link)),
      open_(new QAction(Tr("Åbn opsætning…"), link_.window)),
      save_(new QAction(Tr("Gem opsætning…"), link_.window)), exampleFolders_(DefaultExampleFolders()) {
    const struct {
        QAction *action;
        const char *name;
        QKeySequence keys;
        void (Lessons::*handler)();
    } entries[] = {
        {open_, "actAabnOpsaetning", QKeySequence(Qt::CTRL | Qt::Key_O), &Lessons::OpenWithChooser},
        {save_, "actGemOpsaetning", QKeySequence(Qt::CTRL | Qt::Key_S), &Lessons::SaveWithChooser},
    };
    for (const auto &entry : entries) {
        entry.action->setObjectName(entry.name);
        entry.action->setShortcut(entry.keys);
        entry.action->setShortcutContext(Qt::WindowShortcut);
        connect(entry.action, &QAction::triggered, this, entry.handler);
        link_.window->addAction(entry.action); // its keys work without the menu
    }
    // Without this the window gets no drag events at all, and the filter below would have nothing
    // to catch.
    link_.window->setAcceptDrops(true);
    link_.window->installEventFilter(this);
}

void Lessons::AddExamples(QMenu &menu) {
    QMenu *examples = menu.addMenu(Tr("Eksempler"));
    examples->setObjectName(QStringLiteral("mnuEksempler"));
    // The files are read here for their titles, and the chosen one is read again when its entry is
    // triggered, so a later edit of the file is picked up.
    for (const auto &[title, path] : Examples()) {
        const QString file = path;
        // Shortened first and the ampersands doubled after, so that the 60 characters count what
        // is seen and the cut can't split a doubled ampersand into a shortcut key.
        examples->addAction(Shortened(title, 60).replace(u'&', QStringLiteral("&&")), this, [this, file] { OpenFile(file); });
    }
    examples->setEnabled(!examples->isEmpty());
}

std::vector<std::pair<QString, QString>> Lessons::Examples() const {
    std::vector<std::pair<QString, QString>> found;
    for (const QString &folder : exampleFolders_) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList({QStringLiteral("*.stemning")}, QDir::Files, QDir::Name)) {
            const QString path = dir.absoluteFilePath(name);
            // Compares with the files already listed, not all those seen: if the first copy could
            // not be read, a readable one in a later folder still gets its place.
            if (std::any_of(found.begin(), found.end(), [&](const auto &f) { return QFileInfo(f.second).fileName() == name; })) {
                continue; // the same lesson in two folders is listed once
            }
            const lesson::ReadOutcome read = lesson::ReadSetupFile(QFile::encodeName(path).toStdString());
            // An unreadable example is passed over without a message. One without a title is
            // listed under its file name, less the ending.
            if (read.setup) {
                found.emplace_back(read.setup->title.empty() ? QFileInfo(name).completeBaseName() : QString::fromStdString(read.setup->title), path);
            }
        }
    }
    return found;
}

bool Lessons::OpenFile(const QString &path) { return OpenPath(QFile::encodeName(path).toStdString()); }

// The path stays in bytes all the way to the reader; text is made of it for the message alone.
bool Lessons::OpenPath(const std::string &path) {
    const lesson::ReadOutcome read = lesson::ReadSetupFile(path);
    if (!read.setup) {
        // Both texts go into one arg call, so a "%2" within the path is left as it is and not
        // filled with the problem.
        link_.tell(Tr("Kunne ikke åbne %1: %2")
                       .arg(QString::fromLocal8Bit(exporting::PathForMessage(path)), QString::fromStdString(read.problem.Said()))
                       .toStdString());
        return false;
    }
    emit opened(*read.setup);
    return true;
}

void Lessons::OpenWithChooser() {
    const QString path = link_.chooseOpenFile(Tr("Åbn opsætning"), SetupFilter());
    // A cancelled dialog and a file that could not be read end alike: the keyboard returns to the
    // widget that had it in the window. After a success openedFromDialog follows opened, which
    // OpenFile has already emitted.
    if (!path.isEmpty() && OpenFile(path)) {
        emit openedFromDialog();
    } else {
        GiveKeyboardBack(link_.window->focusWidget());
    }
}

void Lessons::SaveWithChooser() {
    // Taken once, so that the suggested name and the saved bytes belong to the same setup.
    const lesson::Setup setup = link_.setup();
    const std::string json = lesson::WriteSetup(setup);
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(json.data());
    // The bytes point into json, which lives until this call returns. The ui:: is needed because
    // the member of the same name hides the free function.
    ui::SaveWithChooser(link_, Tr("Gem opsætning"), SuggestedSetupName(QString::fromStdString(setup.title)), SetupFilter(),
                        {bytes, static_cast<std::size_t>(json.size())});
}

// Returning true keeps the window from handling the event too. Other events, and drags without a
// setup, go on to the base class and from there to the window as usual.
bool Lessons::eventFilter(QObject *watched, QEvent *event) {
    if (watched == link_.window && event->type() == QEvent::DragEnter) {
        auto *enter = static_cast<QDragEnterEvent *>(event);
        if (!DroppedSetup(enter->mimeData()).isEmpty()) {
            enter->acceptProposedAction();
            return true;
        }
    } else if (watched == link_.window && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = DroppedSetup(drop->mimeData());
        if (!path.isEmpty()) {
            // Accepted before the file is read: a drop that turns out not to be a setup is still
            // taken, and OpenPath tells why it failed.
            drop->acceptProposedAction();
            OpenFile(path);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace stemning::ui
