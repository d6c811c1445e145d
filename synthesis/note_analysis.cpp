// The analysis of a note: where it stands, its period (YIN, then least squares), the note
// followed through time, its steadiest stretch, and the least-squares fit of a constant and
// the 14 harmonics there.
#include "note_analysis.h"
#include "harmonic_fit.h"
#include "pitch_search.h"
#include "steady_stretch.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace stemning {
namespace {

constexpr double LeastExplained = 0.25; // a fit that explains less is not a tone
constexpr double WellExplained = 0.8;   // one that explains less may not be one note
constexpr double MostDrift = 0.02;      // a pitch that moves more through the stretch glides
constexpr double WeakestFundamental = 0.1; // of the strongest harmonic's amplitude
constexpr double SettleSeconds = 0.05;  // past the attack, where the period is first looked for
constexpr double SearchSeconds = 0.15;  // the stretch each look takes
constexpr double RefineSeconds = 0.1;   // where the fundamental is first refined
constexpr int FewestPeriods = 4;

// The note's period: looked for past the attack and in the note's middle, and taken where
// the harmonics explain the sound best.
std::optional<double> NotePeriod(std::span<const float> x, SampleRange region, double rate) {
    const auto search = std::size_t(SearchSeconds * rate);
    std::vector<std::size_t> starts{region.first};
    if (region.count > std::size_t(SettleSeconds * rate) + search) {
        starts = {region.first + std::size_t(SettleSeconds * rate), region.first + (region.count - search) / 2};
    }
    std::optional<double> chosen;
    double best = -1;
    for (std::size_t first : starts) {
        const std::optional<double> period = BestPeriod(x, first, region, rate);
        if (!period) {
            continue;
        }
        const SampleRange look{first, std::min(search, region.first + region.count - first)};
        const double explained = FitHarmonics(x, look, rate, rate / *period).explained;
        if (explained > best) {
            best = explained;
            chosen = period;
        }
    }
    return chosen;
}

// The frames' span as samples, inside the note's region, and at least a few periods long.
SampleRange StretchOf(const NoteOverTime &note, FrameSpan span, SampleRange region, double rate, double period) {
    const std::size_t end = region.first + region.count;
    std::size_t first = region.first, last = end;
    if (!note.frames.empty() && span.last > 0) {
        const double half = note.hopSeconds / 2;
        first = std::max(region.first, std::size_t(std::max(0.0, (note.frames[span.first].seconds - half) * rate)));
        last = std::min(end, std::size_t((note.frames[span.last].seconds + half) * rate));
    }
    const auto fewest = std::size_t(std::ceil(FewestPeriods * period));
    while (last - first < fewest && (first > region.first || last < end)) { // widened evenly where it can be
        first = first > region.first ? first - 1 : first;
        last = last < end ? last + 1 : last;
    }
    return {first, last - first};
}

// The fit on the stretch, from the period: the fundamental first refined on its first 100 ms,
// then on the whole stretch, within the peak each has.
NoteAnalysis Fitted(std::span<const float> x, double rate, SampleRange stretch, double period, NoteOverTime note,
                    FrameSpan span) {
    NoteAnalysis result;
    result.overTime = std::move(note);
    if (double(stretch.count) < FewestPeriods * period) {
        return result; // too short to hold a few periods
    }
    const SampleRange start{stretch.first, std::min(stretch.count, std::size_t(RefineSeconds * rate))};
    double f = RefineFundamental(x, start, rate, rate / period, 0.001);
    if (stretch.count > start.count) {
        f = RefineFundamental(x, stretch, rate, f, 0.25 * rate / double(stretch.count) / f);
    }
    const HarmonicFit fit = FitHarmonics(x, stretch, rate, f);
    double largest = 0;
    for (std::size_t k = 0; k < HarmonicCount; ++k) {
        largest = std::max({largest, std::abs(fit.sine[k]), std::abs(fit.cosine[k])});
    }
    if (fit.explained < LeastExplained || largest <= 0) {
        return result;
    }
    result.fundamentalHz = f;
    result.explained = fit.explained;
    result.fromSeconds = double(stretch.first) / rate;
    result.toSeconds = double(stretch.first + stretch.count) / rate;
    if (const double hz = std::round(f); hz < LowestFundamental || hz > HighestFundamental) { // as the slider takes it
        result.problem = hz < LowestFundamental ? NoteProblem::BelowRange : NoteProblem::AboveRange;
        return result;
    }
    for (std::size_t k = 0; k < HarmonicCount; ++k) {
        result.sine[k] = int(std::lround(100 * fit.sine[k] / largest));
        result.cosine[k] = int(std::lround(100 * fit.cosine[k] / largest));
    }
    result.problem = NoteProblem::None;
    result.steady = true;
    if (PitchDrift(result.overTime, span) > MostDrift) {
        result.doubt = NoteDoubt::PitchMoves;
    } else if (std::hypot(fit.sine[0], fit.cosine[0]) < WeakestFundamental * largest) {
        result.doubt = NoteDoubt::WeakFundamental;
    } else if (fit.explained < WellExplained) {
        result.doubt = NoteDoubt::LittleExplained;
    }
    return result;
}

// The frames that lie in the stretch.
FrameSpan FramesIn(const NoteOverTime &note, SampleRange stretch, double rate) {
    FrameSpan span{note.frames.size(), 0};
    for (std::size_t i = 0; i < note.frames.size(); ++i) {
        const double at = note.frames[i].seconds * rate;
        if (at >= double(stretch.first) && at < double(stretch.first + stretch.count)) {
            span.first = std::min(span.first, i);
            span.last = i;
        }
    }
    return span.first <= span.last ? span : FrameSpan{};
}

} // namespace

NoteAnalysis AnalyseNote(std::span<const float> x, double rate) {
    const SampleRange region = rate > 0 ? NoteRegion(x, rate) : SampleRange{};
    const std::optional<double> period = region.count > 0 ? NotePeriod(x, region, rate) : std::nullopt;
    if (!period) {
        return {};
    }
    NoteOverTime note = FollowNote(x, rate, region, *period);
    const FrameSpan span = SteadiestFrames(note);
    const SampleRange stretch = StretchOf(note, span, region, rate, *period);
    return Fitted(x, rate, stretch, *period, std::move(note), span);
}

NoteAnalysis AnalyseStretch(std::span<const float> x, double rate, double fromSeconds, double toSeconds) {
    const SampleRange region = rate > 0 ? NoteRegion(x, rate) : SampleRange{};
    if (region.count == 0 || !(toSeconds > fromSeconds)) {
        return {};
    }
    const auto first = std::size_t(std::clamp(fromSeconds * rate, 0.0, double(x.size())));
    const auto last = std::size_t(std::clamp(toSeconds * rate, double(first), double(x.size())));
    const SampleRange stretch{first, last - first};
    const std::optional<double> period = BestPeriod(x, first, stretch, rate);
    const std::optional<double> notePeriod = NotePeriod(x, region, rate);
    if (!period || !notePeriod) {
        return {};
    }
    NoteOverTime note = FollowNote(x, rate, region, *notePeriod);
    const FrameSpan span = FramesIn(note, stretch, rate);
    return Fitted(x, rate, stretch, *period, std::move(note), span);
}

} // namespace stemning
