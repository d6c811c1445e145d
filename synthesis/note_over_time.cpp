/*
 * Finds where a note lies in a recording and measures its level, pitch and harmonic strengths
 * along the way. NoteRegion works from loudness alone; its range, together with a period found
 * elsewhere, goes to FollowNote. For each frame FollowNote settles the pitch first, through
 * PeriodNear, because the projection onto the harmonics needs a fundamental to aim at. Nothing is
 * kept between calls.
 */
#include "note_over_time.h"
#include "pitch_search.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stemning {
namespace {

constexpr double Silence = 1e-4;     // an RMS below this is no sound (-80 dB of full scale)
constexpr double RegionShare = 0.125; // the note's edges: 18 dB below its loudest 10 ms
constexpr std::size_t MostFrames = 300;
constexpr double ShortestHop = 0.01, ShortestWindow = 0.04;

// Reads x without a bounds check, so the caller must keep first + count within it.
double Rms(std::span<const float> x, std::size_t first, std::size_t count) {
    double sum = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        sum += double(x[i]) * x[i];
    }
    return count > 0 ? std::sqrt(sum / double(count)) : 0;
}

double Db(double amplitude) { return amplitude > 0 ? std::max<double>(NoLevelDb, 20 * std::log10(amplitude)) : NoLevelDb; }

// The amplitude of each harmonic of `f` in the window, by a Hann-windowed projection on it.
std::array<float, HarmonicCount> HarmonicLevels(std::span<const float> x, std::size_t first, std::size_t count, double rate,
                                                double f) {
    std::array<double, HarmonicCount> re{}, im{};
    double weights = 0;
    const double step = 2 * std::numbers::pi * f / rate;
    for (std::size_t n = 0; n < count; ++n) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(n) / double(std::max<std::size_t>(1, count - 1)));
        const double v = w * x[first + n];
        weights += w;
        const double s1 = std::sin(step * double(n)), c1 = std::cos(step * double(n));
        double s = s1, c = c1;
        for (std::size_t k = 0; k < HarmonicCount; ++k) {
            re[k] += v * c;
            im[k] += v * s;
            // Turns the sine and cosine on by one fundamental step with the angle-sum formulas, so
            // each sample needs only one sin and one cos for all harmonics. The old s must last
            // until c is updated, hence `next`.
            const double next = s * c1 + c * s1;
            c = c * c1 - s * s1;
            s = next;
        }
    }
    std::array<float, HarmonicCount> levels{};
    for (std::size_t k = 0; k < HarmonicCount; ++k) {
        const bool inReach = double(k + 1) * f < rate / 2 && weights > 0;
        // A sine of amplitude A on the harmonic sums to about A / 2 times the weights, so doubling
        // gives back A. At 8000 Hz and f = 880, the fifth harmonic (4400 Hz) passes half the rate
        // and gets the floor.
        levels[k] = inReach ? float(Db(2 * std::hypot(re[k], im[k]) / weights)) : NoLevelDb;
    }
    return levels;
}

} // namespace

SampleRange NoteRegion(std::span<const float> x, double rate) {
    // Windows of 40 ms, a period of the lowest note, every 10 ms: a low note's peaks may lie
    // far apart, and its level is that of a whole period.
    const auto step = std::max<std::size_t>(1, std::size_t(rate / 100));
    const auto window = 4 * step;
    const std::size_t count = x.size() >= window ? (x.size() - window) / step + 1 : 0;
    std::vector<double> rms(count);
    std::size_t loudest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        rms[i] = Rms(x, i * step, window);
        loudest = rms[i] > rms[loudest] ? i : loudest;
    }
    // The count is tested first, since rms is empty when the recording is shorter than one window.
    if (count == 0 || rms[loudest] < Silence) {
        return {};
    }
    const double edge = rms[loudest] * RegionShare;
    std::size_t from = loudest, to = loudest;
    while (from > 0 && rms[from - 1] >= edge) {
        --from;
    }
    while (to + 1 < count && rms[to + 1] >= edge) {
        ++to;
    }
    // The edges to the millisecond: a window at the edge may hold only a little of the note.
    const auto ms = std::max<std::size_t>(1, std::size_t(rate / 1000));
    std::size_t first = from * step, last = to * step + window;
    // Trims at most one window, and stops while more than a millisecond remains, so the range
    // never becomes empty.
    for (std::size_t moved = 0; moved < window && first + 2 * ms < last && Rms(x, first, ms) < edge; moved += ms) {
        first += ms;
    }
    for (std::size_t moved = 0; moved < window && first + 2 * ms < last && Rms(x, last - ms, ms) < edge; moved += ms) {
        last -= ms;
    }
    return {first, last - first};
}

NoteOverTime FollowNote(std::span<const float> x, double rate, SampleRange region, double period) {
    NoteOverTime note;
    const double seconds = double(region.count) / rate;
    // A 2 s note keeps the 10 ms hop and gets about 200 frames; a 6 s note is stretched to 20 ms.
    note.hopSeconds = std::max(ShortestHop, seconds / double(MostFrames));
    const double hop = note.hopSeconds * rate;
    const auto window = std::size_t(std::max(ShortestWindow * rate, 3 * period));
    for (double centre = double(region.first) + hop / 2; centre < double(region.first + region.count); centre += hop) {
        NoteFrame frame;
        frame.seconds = centre / rate;
        const auto middle = std::size_t(centre);
        const std::size_t first = middle > window / 2 ? middle - window / 2 : 0;
        const std::size_t count = std::min(window, x.size() - first);
        frame.levelDb = Db(Rms(x, first, count));
        // PeriodNear compares over three periods, so starting 1.5 before the centre sets that
        // window around the frame's middle.
        const auto from = std::size_t(std::max(0.0, centre - 1.5 * period));
        const std::optional<double> there = PeriodNear(x, from, period);
        frame.pitchHz = there ? rate / *there : 0;
        frame.harmonicDb = HarmonicLevels(x, first, count, rate, there ? rate / *there : rate / period);
        note.frames.push_back(frame);
    }
    return note;
}

} // namespace stemning
