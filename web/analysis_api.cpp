// A recording's note analysed for the page into the 14 harmonics, and the lesson it makes, by
// the window's own analysis.
#include "analysis_lesson.h"
#include "level_meter.h"
#include "note_analysis.h"
#include "over_time_text.h"
#include "page_values.h"
#include "wave_image.h"
#include "working_rate.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stemning::web {
namespace {

using emscripten::val;

// The samples at the analysis' working rate, from where the sound begins, as the window reads
// a file: the work and memory then follow the sound's length, not the rate its header claims.
struct Working {
    std::vector<float> samples;
    double rate = 0, startSeconds = 0;
    bool cutShort = false;
};

Working AtWorkingRate(const std::vector<float> &mono, double rate) {
    WorkingRate working(rate);
    working.Take(mono);
    Working out;
    out.rate = working.Rate();
    out.startSeconds = working.StartSeconds();
    out.cutShort = working.CutShort();
    out.samples = std::move(working).Kept();
    return out;
}

// The note over time for the page's picture: each frame's time (from the recording's start)
// and its 14 harmonics' levels in dB, frame after frame.
val OverTimeValue(const NoteOverTime &note, double startSeconds) {
    std::vector<double> seconds;
    std::vector<float> levels;
    for (const NoteFrame &frame : note.frames) {
        seconds.push_back(startSeconds + frame.seconds);
        levels.insert(levels.end(), frame.harmonicDb.begin(), frame.harmonicDb.end());
    }
    val out = val::object();
    out.set("hopSeconds", note.hopSeconds);
    out.set("seconds", val::array(seconds));
    out.set("harmonicDb", val::global("Float32Array").new_(emscripten::typed_memory_view(levels.size(), levels.data())));
    return out;
}

// {setup, summary, overTime, description} for a steady note, else {problem} in the window's
// Danish; `name` is the recording's file name.
val Result(const NoteAnalysis &found, const Working &working, const std::string &name) {
    val out = val::object();
    if (!found.steady) {
        out.set("problem", val(lesson::AnalysisProblem(found, name, working.cutShort)));
        return out;
    }
    const std::size_t dot = name.rfind('.');
    const lesson::Setup setup =
        lesson::LessonFromAnalysis(found, dot == std::string::npos ? name : name.substr(0, dot), working.startSeconds);
    out.set("setup", ValueOf(setup));
    out.set("summary", val(lesson::AnalysisSummary(name, *setup.analysis, found.doubt)));
    out.set("overTime", OverTimeValue(found.overTime, working.startSeconds));
    out.set("description", val(lesson::OverTimeDescription(found.overTime, found.fromSeconds, found.toSeconds)));
    return out;
}

// As Result, with the recording at the working rate, which the page keeps to pick another
// stretch of it and to play it.
val Analysed(const std::vector<float> &mono, double rate, const std::string &name) {
    const Working working = AtWorkingRate(mono, rate);
    val out = Result(AnalyseNote(working.samples, working.rate), working, name);
    val recording = val::object();
    recording.set("samples", val::global("Float32Array")
                                 .new_(emscripten::typed_memory_view(working.samples.size(), working.samples.data())));
    recording.set("rate", working.rate);
    recording.set("startSeconds", working.startSeconds);
    out.set("recording", recording);
    return out;
}

// The stretch from `from` to `to` (seconds from the recording's start) of a recording the page
// kept, analysed; as Result.
val AnalyseRecordingStretch(const val &samples, double rate, double startSeconds, double from, double to,
                            const std::string &name) {
    Working working;
    working.samples = emscripten::convertJSArrayToNumberVector<float>(samples);
    working.rate = rate;
    working.startSeconds = startSeconds;
    return Result(AnalyseStretch(working.samples, rate, from - startSeconds, to - startSeconds), working, name);
}

val AnalyseRecording(const val &samples, double rate, const std::string &name) {
    return Analysed(emscripten::convertJSArrayToNumberVector<float>(samples), rate, name);
}

// A WAVE file of 8- or 16-bit samples, read by the core at its own rate and with its
// channels averaged, as the window reads it; null for any other file, which the browser
// then decodes.
val AnalyseWave(const std::string &bytes, const std::string &name) {
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.data());
    const std::optional<WaveContent> wave = ReadWaveImage({data, bytes.size()});
    if (!wave || wave->channels == 0) {
        return val::null();
    }
    const int width = wave->bitsPerSample / 8;
    const std::size_t frames = wave->samples.size() / (static_cast<std::size_t>(width) * wave->channels);
    std::vector<float> mono(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < wave->channels; ++c) {
            const std::uint8_t *at = wave->samples.data() + (f * wave->channels + c) * width;
            sum += width == 1 ? (static_cast<float>(at[0]) - 128.0F) / 128.0F
                              : static_cast<float>(static_cast<std::int16_t>(at[0] | (at[1] << 8))) / 32768.0F;
        }
        mono[f] = sum / static_cast<float>(wave->channels);
    }
    return Analysed(mono, wave->sampleRate, name);
}

} // namespace

namespace {

// The recording dialog's meter: where a stretch of RMS `rms` lies along it, and its mark.
double MeterShareOf(double rms) { return MeterShare(LevelDb(rms)); }
double GoodLevelShare() { return MeterShare(GoodLevelDb); }
double GoodLevel() { return GoodLevelDb; }

} // namespace

EMSCRIPTEN_BINDINGS(stemning_analysis) {
    emscripten::function("meterShare", &MeterShareOf);
    emscripten::function("goodLevelShare", &GoodLevelShare);
    emscripten::function("goodLevelDb", &GoodLevel);
    emscripten::function("analyseRecording", &AnalyseRecording);
    emscripten::function("analyseWave", &AnalyseWave);
    emscripten::function("analyseRecordingStretch", &AnalyseRecordingStretch);
}

} // namespace stemning::web
