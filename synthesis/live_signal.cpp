#include "live_signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace stemning {
namespace {

// An unchanged tone is carried on as a new stretch now and then, so that its sample indices
// and phases stay small and every render costs the same, an hour into the tone as at its start.
constexpr std::int64_t RestartAfter = std::int64_t{1} << 20; // about 95 s
constexpr int MaxPiece = 256;

Voicing ToneOf(const LiveSettings &settings) {
    return {settings.table, ModeTone, settings.vibratoOffset, settings.vibratoReference};
}

// Rises smoothly from near 0 at step 0 to exactly 1 at step length - 1.
double Rise(std::int64_t step, int length) {
    const double s = std::sin(std::numbers::pi / 2 * static_cast<double>(step + 1) / length);
    return s * s;
}

// The vibrato partners run at another rate than before, or stop running apart from their
// voices: the beat starts again from where the button's sound starts it.
bool PartnerMoved(const LiveSettings &from, const LiveSettings &to) {
    return from.vibratoOffset != to.vibratoOffset || from.vibratoReference != to.vibratoReference;
}

// Every partner takes its voice's phase, as at the start of the button's sound. Without this a
// partner that had drifted away while it ran faster would stay apart from a voice of the same
// rate: the tone would be quieter and of another timbre than the button's.
void AlignPartners(SourcePhases &phases) {
    for (std::size_t j = 0; j + 1 < phases.size(); j += 2) {
        phases[j + 1] = phases[j];
    }
}

std::int16_t Widened(std::uint8_t sample) { return static_cast<std::int16_t>((sample - 128) * 256); }

} // namespace

bool operator==(const LiveSettings &a, const LiveSettings &b) {
    return a.table.SineCoefficients == b.table.SineCoefficients &&
           a.table.CosineCoefficients == b.table.CosineCoefficients && a.table.Amplitudes == b.table.Amplitudes &&
           a.volume == b.volume && a.frequency == b.frequency && a.vibratoOffset == b.vibratoOffset &&
           a.vibratoReference == b.vibratoReference;
}

LiveSignal::LiveSignal(const LiveSettings &settings) : current_{settings, 0, {}} {}

void LiveSignal::Change(const LiveSettings &settings) {
    const std::lock_guard lock(mutex_);
    pending_ = settings;
}

void LiveSignal::FadeOut() { fadeOutRequested_ = true; }

LiveSignal::Applied LiveSignal::LastApplied() const {
    const std::lock_guard lock(mutex_);
    return applied_;
}

void LiveSignal::TakeChange() {
    std::optional<LiveSettings> change;
    {
        const std::lock_guard lock(mutex_);
        change.swap(pending_);
        if (change) {
            applied_ = {applied_.changes + 1, position_};
        }
    }
    if (change && !(*change == current_.settings)) {
        next_ = Continued(current_, position_, *change);
        crossfadeStart_ = position_;
    }
}

LiveSignal::Segment LiveSignal::Continued(const Segment &segment, std::int64_t at,
                                          const LiveSettings &settings) const {
    SourcePhases phases = PhasesAt(static_cast<std::int32_t>(at - segment.origin), segment.settings.frequency,
                                   ToneOf(segment.settings), segment.start);
    if (PartnerMoved(segment.settings, settings)) {
        AlignPartners(phases);
    }
    return {settings, at, phases};
}

void LiveSignal::RenderSegment(const Segment &segment, std::int64_t first, int count, std::vector<std::uint8_t> &into) {
    into.clear();
    const LiveSettings &s = segment.settings;
    RenderSampleRange(into, static_cast<std::int32_t>(first - segment.origin), count, s.volume, s.frequency, ToneOf(s),
                      segment.start);
}

double LiveSignal::Envelope(std::int64_t n) const {
    double gain = n < FadeInSamples ? Rise(n, FadeInSamples) : 1.0;
    if (fadeOutStart_) {
        const std::int64_t step = n - *fadeOutStart_;
        gain *= step < FadeOutSamples - 1 ? 1.0 - Rise(step, FadeOutSamples) : 0.0;
    }
    return gain;
}

void LiveSignal::Render(std::span<std::int16_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        auto count = static_cast<int>(std::min<std::size_t>(out.size() - done, MaxPiece));
        if (fadedOut_) {
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), std::int16_t{0});
            position_ += static_cast<std::int64_t>(out.size() - done);
            return;
        }
        if (fadeOutRequested_ && !fadeOutStart_) {
            fadeOutStart_ = position_;
        }
        if (!next_) {
            TakeChange();
        }
        if (!next_ && position_ - current_.origin >= RestartAfter) {
            current_ = Continued(current_, position_, current_.settings);
        }
        if (next_) {
            count = static_cast<int>(std::min<std::int64_t>(count, crossfadeStart_ + CrossfadeSamples - position_));
        }
        RenderSegment(current_, position_, count, from_);
        if (next_) {
            RenderSegment(*next_, position_, count, to_);
        }
        for (int i = 0; i < count; ++i) {
            const std::int64_t n = position_ + i;
            const double gain = Envelope(n);
            const double toward = next_ ? Rise(n - crossfadeStart_, CrossfadeSamples) : 0.0;
            std::int16_t &sample = out[done + static_cast<std::size_t>(i)];
            if (gain == 1.0 && toward == 0.0) {
                sample = Widened(from_[i]); // the button's own value, exactly
                continue;
            }
            const double a = from_[i] - 128.0;
            const double b = next_ ? to_[i] - 128.0 : 0.0;
            const double value = (a * (1 - toward) + b * toward) * gain * 256;
            sample = static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
        }
        position_ += count;
        done += static_cast<std::size_t>(count);
        if (next_ && position_ >= crossfadeStart_ + CrossfadeSamples) {
            current_ = *std::exchange(next_, std::nullopt);
        }
        if (fadeOutStart_ && position_ >= *fadeOutStart_ + FadeOutSamples) {
            fadedOut_ = true;
        }
    }
}

} // namespace stemning
