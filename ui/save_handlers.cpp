// The window's context menu: save the sound a play button would play as a WAVE file, or the
// curve as a picture.
#include "main_window.h"
#include "file_dialogs.h"
#include "high_contrast.h"
#include "menu_keys.h"
#include "safe_file.h"
#include "setup_sound.h"
#include "slider.h"

#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QScrollBar>

namespace stemning::ui {
namespace {

struct SaveEntry {
    const char *name;
    const char *text;
    std::string_view mode; // empty for the picture
};

// The order here is the order in the menu. The row with the empty mode is the one that leads to
// SaveCurveAsPicture.
const SaveEntry SaveEntries[] = {
    {"actGemTone", "Gem tonen som WAV-fil…", ModeTone},
    {"actGemRenTreklang", "Gem ren treklang som WAV-fil…", ModePure},
    {"actGemTempereretTreklang", "Gem tempereret treklang som WAV-fil…", ModeTempered},
    {"actGemKurve", "Gem kurven som billede…", {}},
};

const QString WavFilter = QStringLiteral("WAV-lyd (*.wav)");
const QString PngFilter = QStringLiteral("PNG-billede (*.png)");

// The dialog's title: the entry's text without its trailing ellipsis.
QString Caption(const char *entryText) {
    // Decoded as UTF-8 first, so the ellipsis is one character to remove: "Gem kurven som
    // billede…" becomes "Gem kurven som billede".
    QString text = QString::fromUtf8(entryText);
    text.remove(QChar(0x2026));
    return text;
}

} // namespace

// Creates the actions as children of the window and keeps them in saveActions_, from which
// ShowContextMenu adds the same objects to each menu it builds.
void TForm1::BuildSaveActions() {
    for (const SaveEntry &entry : SaveEntries) {
        auto *action = new QAction(QString::fromUtf8(entry.text), this);
        action->setObjectName(entry.name);
        // Mode and caption are captured by value, because the action fires long after the loop has
        // ended.
        const std::string_view mode = entry.mode;
        const QString caption = Caption(entry.text);
        connect(action, &QAction::triggered, this, [this, mode, caption] {
            if (mode.empty()) {
                SaveCurveAsPicture(caption);
            } else {
                SaveSoundAsWav(mode, caption);
            }
        });
        saveActions_.push_back(action);
    }
    // SaveWithChooser asks for its path through this function. The suggested name is placed in the
    // home folder, and an empty answer means that nothing is saved.
    chooseSaveFile_ = [this](const QString &caption, const QString &suggestedName, const QString &filter) {
        // Qt's own dialog, which asks before it replaces a file.
        return ChooseFileToSave(this, caption, QDir::home().filePath(suggestedName), filter);
    };
}

void TForm1::contextMenuEvent(QContextMenuEvent *event) {
    ShowContextMenu(event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
}

void TForm1::ShowContextMenu(const QPoint &globalPosition, bool fromKeyboard) {
    // The menu lives only for this call. Adding an existing action does not hand over its
    // ownership, so the window's actions outlast the menu.
    QMenu menu(this);
    menu.setTitle(QStringLiteral("Menu")); // what a screen reader calls it
    AddSetupEntries(menu);
    menu.addSeparator();
    menu.addAction(liveAction_);
    menu.addAction(highContrast_->Action());
    menu.addSeparator();
    for (QAction *action : saveActions_) {
        menu.addAction(action);
    }
    menu.addSeparator();
    menu.addAction(guideAction_);
    LetSpaceChoose(menu);
    // Only a menu opened from the keyboard starts with an entry highlighted. This has to be
    // arranged before exec, which returns only when the menu has closed.
    if (fromKeyboard) {
        HighlightFirstEntryOnShow(menu);
    }
    menu.exec(globalPosition);
}

exporting::SoundSettings TForm1::CurrentSound(std::string_view mode) const { return SoundOf(CurrentSetup(), mode); }

void TForm1::SaveWithChooser(const QString &caption, const QString &suggestedName, const QString &filter,
                             std::span<const std::uint8_t> bytes) {
    // A QPointer, because the dialog runs an event loop in which the widget could be deleted; the
    // pointer is then null instead of dangling.
    const QPointer<QWidget> focused = focusWidget();
    const QString path = chooseSaveFile_(caption, suggestedName, filter);
    // A cancelled dialog skips the writing but still reaches GiveKeyboardBack below.
    if (!path.isEmpty()) {
        const exporting::SaveResult result = exporting::SaveFileSafely(path, bytes);
        if (!result.Saved()) {
            showMessage_(
                QStringLiteral("Kunne ikke gemme %1: %2").arg(exporting::PathForMessage(path), result.Danish()).toStdString());
        }
    }
    GiveKeyboardBack(focused);
}

void TForm1::SaveSoundAsWav(std::string_view mode, const QString &caption) {
    // One reading of the controls gives both the samples and the suggested file name, so the two
    // agree.
    const exporting::SoundSettings sound = CurrentSound(mode);
    // Kept in a local because SaveWithChooser receives only a view of the bytes, which must last
    // through the dialog and the writing.
    const WaveImage image = exporting::SoundImage(sound);
    SaveWithChooser(caption, exporting::SuggestedSoundFileName(sound), WavFilter, image);
}

void TForm1::SaveCurveAsPicture(const QString &caption) {
    // Rendered at the screen's device pixel ratio, as the user sees it.
    const QImage picture = grab(PlotPictureArea()).toImage();
    // The picture is encoded in memory so that it is written through SaveFileSafely, the same way
    // as the sounds.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Taken after the save, since writing to the buffer can move the byte array's storage.
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(png.constData());
    SaveWithChooser(caption, exporting::SuggestedPictureFileName(Module().harmonicTable),
                    PngFilter, {bytes, static_cast<std::size_t>(png.size())});
}

} // namespace stemning::ui
