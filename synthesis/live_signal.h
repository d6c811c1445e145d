#pragma once

#include "sample_renderer.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace stemning {

// What the live tone plays: the tone alone, as "Lyt til tonen alene" plays it, without end.
struct LiveSettings {
    HarmonicTable table = StartupHarmonicTable();
    std::uint8_t volume = 60;
    double frequency = 440;
    std::int32_t vibratoOffset = 0;
    std::int32_t vibratoReference = DefaultVibratoReference;
};

bool operator==(const LiveSettings &a, const LiveSettings &b);

// The live tone's samples, as signed 16-bit values: an 8-bit sample s of the renderer becomes
// (s - 128) * 256, as the player sends it. Sample 0 is the moment the tone is turned on.
//
// The tone fades in, and from the end of the fade it is byte for byte the tone the play button
// gives for the same settings, at the same sample indices, until the settings change. A change
// is crossfaded in, and the new signal takes every source on from the phase it stands at, so
// the waveform never jumps, whatever changed. A fade-out ends in silence.
//
// Change and FadeOut may be called from any thread; Render belongs to the one audio thread.
class LiveSignal {
public:
    static constexpr int FadeInSamples = SampleRate / 100;    // 10 ms
    static constexpr int CrossfadeSamples = SampleRate / 200; // 5 ms
    static constexpr int FadeOutSamples = SampleRate / 100;   // 10 ms

    explicit LiveSignal(const LiveSettings &settings);

    // The settings to move to at the next sample rendered; of several, the last wins.
    void Change(const LiveSettings &settings);
    // Fades out from the next sample rendered; the signal is silence after that.
    void FadeOut();
    // The fade-out has been rendered to its end.
    bool FadedOut() const { return fadedOut_.load(); }

    // The next samples of the signal.
    void Render(std::span<std::int16_t> out);

    // How many changes have reached the signal, and the sample at which the last one began.
    struct Applied {
        std::uint64_t changes = 0;
        std::int64_t at = 0;
    };
    Applied LastApplied() const;

private:
    // A stretch of one signal: its settings, the sample it starts at and its sources' phases
    // there.
    struct Segment {
        LiveSettings settings;
        std::int64_t origin = 0;
        SourcePhases start{};
    };

    void TakeChange();
    void RenderSegment(const Segment &segment, std::int64_t first, int count, std::vector<std::uint8_t> &into);
    // The segment's sources as they stand at `at`, carried on with `settings`.
    Segment Continued(const Segment &segment, std::int64_t at, const LiveSettings &settings) const;
    double Envelope(std::int64_t n) const;

    Segment current_;
    std::optional<Segment> next_; // while a crossfade runs: what it fades to
    std::int64_t crossfadeStart_ = 0;
    std::int64_t position_ = 0; // the next sample to render
    std::optional<std::int64_t> fadeOutStart_;
    std::vector<std::uint8_t> from_, to_;

    mutable std::mutex mutex_; // guards pending_ and applied_
    std::optional<LiveSettings> pending_;
    Applied applied_;
    std::atomic<bool> fadeOutRequested_{false};
    std::atomic<bool> fadedOut_{false};
};

} // namespace stemning
