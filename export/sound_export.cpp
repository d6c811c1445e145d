#include "sound_export.h"

#include "presets.h"
#include "render_and_play.h"

namespace stemning::exporting {
namespace {

QString PresetPrefix(const HarmonicTable &table) {
    const auto preset = PresetNameOf(table);
    return preset ? QString::fromLatin1(preset->data(), static_cast<qsizetype>(preset->size())) + '-' : QString();
}

QString SoundWord(std::string_view mode) {
    if (mode == ModePure) {
        return QStringLiteral("ren-treklang");
    }
    if (mode == ModeTempered) {
        return QStringLiteral("tempereret-treklang");
    }
    return QStringLiteral("tone");
}

} // namespace

QString SuggestedSoundFileName(const SoundSettings &s) {
    return PresetPrefix(s.table) + SoundWord(s.mode) +
           QStringLiteral("-%1hz.wav").arg(static_cast<long long>(s.frequency));
}

QString SuggestedPictureFileName(const HarmonicTable &table) {
    return PresetPrefix(table) + QStringLiteral("kurve.png");
}

} // namespace stemning::exporting
