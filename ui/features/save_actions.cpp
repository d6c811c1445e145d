/*
 * Builds the menu's saving actions from a table and carries them out. An entry's mode decides the
 * path: a sound is rendered from the current setup, a picture is encoded as PNG in memory, and
 * both end as bytes handed to SaveWithChooser with a suggested file name.
 */
#include "save_actions.h"
#include "tr.h"

#include "main_state.h"
#include "setup_sound.h"
#include "sound_export.h"

#include <QAction>
#include <QBuffer>
#include <QWidget>

namespace stemning::ui {
namespace {

struct SaveEntry {
    const char *name;
    const char *text;
    std::string_view mode; // empty for the picture
};

// N_ only marks the texts for translation; Tr looks them up when the actions are built.
const SaveEntry SaveEntries[] = {
    {"actGemTone", N_("Gem tonen som WAV-fil…"), ModeTone},
    {"actGemRenTreklang", N_("Gem ren treklang som WAV-fil…"), ModePure},
    {"actGemTempereretTreklang", N_("Gem tempereret treklang som WAV-fil…"), ModeTempered},
    {"actGemKurve", N_("Gem kurven som billede…"), {}},
};

QString WavFilter() { return Tr("WAV-lyd (*.wav)"); }
QString PngFilter() { return Tr("PNG-billede (*.png)"); }

// The dialog's title: the entry's text without its trailing ellipsis.
QString Caption(const char *entryText) {
    // "Gem kurven som billede…" becomes "Gem kurven som billede".
    QString text = Tr(entryText);
    text.remove(QChar(0x2026));
    return text;
}

} // namespace

// The base class is initialised first, so link.window is read before `link` is moved from; the
// body must use link_.
SaveActions::SaveActions(WindowLink link, std::function<QImage()> curvePicture)
    : QObject(link.window), link_(std::move(link)), curvePicture_(std::move(curvePicture)) {
    for (const SaveEntry &entry : SaveEntries) {
        auto *action = new QAction(Tr(entry.text), link_.window);
        action->setObjectName(entry.name);
        const std::string_view mode = entry.mode;
        const QString caption = Caption(entry.text);
        connect(action, &QAction::triggered, this, [this, mode, caption] {
            if (mode.empty()) {
                SaveCurveAsPicture(caption);
            } else {
                SaveSoundAsWav(mode, caption);
            }
        });
        actions_.push_back(action);
    }
}

void SaveActions::SaveSoundAsWav(std::string_view mode, const QString &caption) {
    // Settings are read at the moment of saving. `listening` may be unset, and a default Listening
    // then stands in.
    const exporting::SoundSettings sound = SoundOf(link_.setup(), mode, link_.listening ? link_.listening() : Listening{});
    const WaveImage image = exporting::SoundImage(sound);
    SaveWithChooser(link_, caption, exporting::SuggestedSoundFileName(sound), WavFilter(), image);
}

void SaveActions::SaveCurveAsPicture(const QString &caption) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    curvePicture_().save(&buffer, "PNG");
    // Taken after the save, because the array's memory can move while it grows; `png` must outlive
    // the call below, which gets a view of it.
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(png.constData());
    SaveWithChooser(link_, caption, exporting::SuggestedPictureFileName(Module().harmonicTable), PngFilter(),
                    {bytes, static_cast<std::size_t>(png.size())});
}

} // namespace stemning::ui
