#include "steady_stretch.h"

#include <algorithm>
#include <cmath>

namespace stemning {
namespace {

constexpr double CoreSeconds = 0.2, LongestSeconds = 1.0;
constexpr double Unsteady = 100;     // the change across a frame without the note's pitch
constexpr double RelativeFloor = -40; // harmonics further below the strongest count as this
constexpr double CentsPerDb = 10;    // a change of pitch weighs as a change of level this many cents a dB
// How near the core's mean a frame must stay to grow the stretch.
constexpr double GrowCents = 5, GrowLevelDb = 1.5, GrowSpectrumDb = 2;
constexpr double NearlySteadiest = 0.02; // a window's change, in dB, that counts as no less steady

using Levels = std::array<double, HarmonicCount>;

Levels Relative(const NoteFrame &frame) {
    const float strongest = *std::max_element(frame.harmonicDb.begin(), frame.harmonicDb.end());
    Levels out{};
    for (std::size_t k = 0; k < HarmonicCount; ++k) {
        out[k] = std::max(RelativeFloor, double(frame.harmonicDb[k] - strongest));
    }
    return out;
}

// The mean difference of two sets of relative levels, weighted by the stronger of each pair.
double SpectrumDistance(const Levels &a, const Levels &b) {
    double sum = 0, weights = 0;
    for (std::size_t k = 0; k < HarmonicCount; ++k) {
        const double w = std::pow(10.0, std::max(a[k], b[k]) / 20);
        sum += w * std::abs(a[k] - b[k]);
        weights += w;
    }
    return weights > 0 ? sum / weights : 0;
}

double Cents(double a, double b) { return 1200 * std::abs(std::log2(a / b)); }

double Change(const NoteFrame &a, const NoteFrame &b) {
    if (a.pitchHz <= 0 || b.pitchHz <= 0) {
        return Unsteady;
    }
    return SpectrumDistance(Relative(a), Relative(b)) + Cents(a.pitchHz, b.pitchHz) / CentsPerDb +
           std::abs(a.levelDb - b.levelDb);
}

// The core's means, and whether a frame stays near them.
struct Core {
    double pitchHz = 0, levelDb = 0;
    Levels spectrum{};

    Core(const std::vector<NoteFrame> &frames, FrameSpan span) {
        double logPitch = 0;
        int pitched = 0;
        const double count = double(span.last - span.first + 1);
        for (std::size_t i = span.first; i <= span.last; ++i) {
            levelDb += frames[i].levelDb / count;
            const Levels r = Relative(frames[i]);
            for (std::size_t k = 0; k < HarmonicCount; ++k) {
                spectrum[k] += r[k] / count;
            }
            if (frames[i].pitchHz > 0) {
                logPitch += std::log(frames[i].pitchHz);
                ++pitched;
            }
        }
        pitchHz = pitched > 0 ? std::exp(logPitch / pitched) : 0;
    }
    bool Near(const NoteFrame &frame) const {
        return frame.pitchHz > 0 && pitchHz > 0 && Cents(frame.pitchHz, pitchHz) <= GrowCents &&
               std::abs(frame.levelDb - levelDb) <= GrowLevelDb && SpectrumDistance(Relative(frame), spectrum) <= GrowSpectrumDb;
    }
};

} // namespace

FrameSpan SteadiestFrames(const NoteOverTime &note) {
    const std::vector<NoteFrame> &frames = note.frames;
    const std::size_t n = frames.size();
    if (n < 2) {
        return {};
    }
    std::vector<double> change(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        change[i] = Change(frames[i], frames[i + 1]);
    }
    const auto core = std::clamp<std::size_t>(std::size_t(std::lround(CoreSeconds / note.hopSeconds)), 2, n);
    // The change within each window of `core` frames; of those nearly as steady as the
    // steadiest, the earliest, so that a steady note is taken from its beginning.
    std::vector<double> windows;
    double window = 0;
    for (std::size_t i = 0; i + 1 < core; ++i) {
        window += change[i];
    }
    windows.push_back(window);
    for (std::size_t start = 1; start + core <= n; ++start) {
        window += change[start + core - 2] - change[start - 1];
        windows.push_back(window);
    }
    const double lowest = *std::min_element(windows.begin(), windows.end());
    const double nearly = lowest * 1.05 + NearlySteadiest;
    const auto start = std::size_t(std::find_if(windows.begin(), windows.end(), [&](double w) { return w <= nearly; }) -
                                   windows.begin());
    FrameSpan best{start, start + core - 1};
    const Core means(frames, best);
    const auto longest = std::size_t(LongestSeconds / note.hopSeconds);
    while (best.last - best.first + 1 < longest) {
        if (best.last + 1 < n && means.Near(frames[best.last + 1])) {
            ++best.last;
        } else if (best.first > 0 && means.Near(frames[best.first - 1])) {
            --best.first;
        } else {
            break;
        }
    }
    return best;
}

double PitchDrift(const NoteOverTime &note, FrameSpan span) {
    const std::size_t count = span.last - span.first + 1;
    if (note.frames.empty() || count < 3) {
        return 0;
    }
    auto meanPitch = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        int pitched = 0;
        for (std::size_t i = from; i < to; ++i) {
            if (note.frames[i].pitchHz > 0) {
                sum += std::log(note.frames[i].pitchHz);
                ++pitched;
            }
        }
        return pitched > 0 ? std::exp(sum / pitched) : 0.0;
    };
    const double early = meanPitch(span.first, span.first + count / 3);
    const double late = meanPitch(span.last + 1 - count / 3, span.last + 1);
    return early > 0 && late > 0 ? std::abs(late / early - 1) : 0;
}

} // namespace stemning
