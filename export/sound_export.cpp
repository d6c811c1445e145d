/*
 * Builds the suggested file names by converting to QString what SoundFileName and PictureFileName
 * return as standard strings.
 */
#include "sound_export.h"

namespace stemning::exporting {

QString SuggestedSoundFileName(const SoundSettings &s) { return QString::fromStdString(SoundFileName(s)); }

QString SuggestedPictureFileName(const HarmonicTable &table) { return QString::fromStdString(PictureFileName(table)); }

} // namespace stemning::exporting
