/*
 * Runs the note analysis on a recording, turns its findings into a lesson setup, and cuts
 * stretches of the samples into WAVE images in memory. Times are counted from the file's start,
 * while the samples begin at `startSeconds`, so that offset is subtracted before a stretch is
 * analysed or cut.
 */
#include "recording_lesson.h"

#include "analysis_lesson.h"

#include <QFileInfo>

#include <algorithm>
#include <new>
#include <cmath>

namespace stemning::recording {
namespace {

void Append(std::vector<std::uint8_t> &image, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // Lowest byte first, as WAVE wants: 44100 (0xAC44) in two bytes becomes 44 AC.
        image.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Copies four characters without the closing null, so a tag must have at least four.
void Append(std::vector<std::uint8_t> &image, const char *tag) { image.insert(image.end(), tag, tag + 4); }

} // namespace

lesson::Setup LessonFromAnalysis(const NoteAnalysis &found, const QString &fileName, double startSeconds) {
    // Only the last suffix goes: "a.b.wav" gives the title "a.b".
    return lesson::LessonFromAnalysis(found, QFileInfo(fileName).completeBaseName().toStdString(), startSeconds);
}

NoteAnalysis AnalyseRecording(const Recording &read, std::string &error) {
    try {
        return AnalyseNote(read.samples, read.rate);
    } catch (const std::bad_alloc &) {
        error = NoMemoryReason;
        return {};
    }
}

NoteAnalysis AnalyseChosenStretch(const Recording &read, double fromSeconds, double toSeconds, std::string &error) {
    try {
        return AnalyseStretch(read.samples, read.rate, fromSeconds - read.startSeconds, toSeconds - read.startSeconds);
    } catch (const std::bad_alloc &) {
        error = NoMemoryReason;
        return {};
    }
}

std::vector<std::uint8_t> WaveImageOf(const Recording &recording, double seconds) {
    return WaveImageOfStretch(recording, recording.startSeconds, recording.startSeconds + seconds);
}

std::vector<std::uint8_t> WaveImageOfStretch(const Recording &recording, double fromSeconds, double toSeconds) {
    const auto rate = static_cast<std::uint32_t>(recording.rate);
    auto at = [&](double seconds) {
        return std::min(recording.samples.size(),
                        static_cast<std::size_t>(std::max(0.0, (seconds - recording.startSeconds) * recording.rate)));
    };
    const std::size_t first = at(fromSeconds);
    // Zero when the end lies before the start. At 8000 Hz with `startSeconds` 2, the stretch 2.5
    // to 3 gives first 4000 and count 4000.
    const std::size_t count = at(toSeconds) - std::min(first, at(toSeconds));
    const auto dataBytes = static_cast<std::uint32_t>(2 * count);
    std::vector<std::uint8_t> image;
    image.reserve(44 + dataBytes);
    Append(image, "RIFF");
    // What follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header, then the
    // samples.
    Append(image, 36 + dataBytes, 4);
    Append(image, "WAVE");
    Append(image, "fmt ");
    Append(image, 16, 4);
    Append(image, 1, 2); // PCM
    Append(image, 1, 2); // mono
    Append(image, rate, 4);
    Append(image, 2 * rate, 4);
    Append(image, 2, 2);
    Append(image, 16, 2);
    Append(image, "data");
    Append(image, dataBytes, 4);
    for (std::size_t i = 0; i < count; ++i) {
        const float v = std::clamp(recording.samples[first + i], -1.0f, 1.0f);
        // The clamp keeps the product within ±32767, so it fits 16 bits; negative values keep
        // their two's complement bits, -1 becoming FF FF.
        Append(image, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))), 2);
    }
    return image;
}

} // namespace stemning::recording
