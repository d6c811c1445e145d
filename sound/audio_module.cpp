// The sound module's one export: the table of the linked-in sound functions.
#include "audio_table.h"

extern "C" __attribute__((visibility("default"))) const stemning::audio::Table *stemning_audio_table_v3() {
    static const stemning::audio::Table table{
        sizeof(stemning::audio::Table),
        stemning::audio::TableVersion,
        &stemning::audio::MakePlayer,
        &stemning::audio::MakeLiveTone,
        &stemning::audio::RecordDefaultInput,
        &stemning::audio::ReadRecording,
    };
    return &table;
}
