// The analysis of a note: where it is steady, its fundamental (YIN, then least squares), and
// the least-squares fit of a constant and the 14 harmonics there.
#include "note_analysis.h"
#include "harmonic_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace stemning {
namespace {

constexpr double Silence = 1e-4;        // an RMS below this is no sound (-80 dB of full scale)
constexpr double LeastExplained = 0.5;  // a fit that explains less is not a tone
constexpr double SettleSeconds = 0.05;  // the attack skipped before the stretch, where there is room
constexpr double FirstStretchSeconds = 0.1; // where the fundamental is first refined
constexpr double LongStretchSeconds = 1.0;  // the stretch fitted, as far as the pitch holds
constexpr double ShortStretchSeconds = 0.03; // for a wavering pitch
constexpr double SteadyPitch = 0.002;       // a change of period that still counts as steady
constexpr int FewestPeriods = 4;


double Rms(std::span<const float> x, SampleRange r) {
    double sum = 0;
    for (std::size_t i = r.first; i < r.first + r.count; ++i) {
        sum += double(x[i]) * x[i];
    }
    return r.count > 0 ? std::sqrt(sum / double(r.count)) : 0;
}

// The loudest 10 ms frame's RMS, and the first frame at half of it: where the note stands.
std::optional<std::size_t> Onset(std::span<const float> x, double rate, double *peak) {
    const auto frame = std::max<std::size_t>(1, std::size_t(rate / 100));
    *peak = 0;
    for (std::size_t at = 0; at + frame <= x.size(); at += frame) {
        *peak = std::max(*peak, Rms(x, {at, frame}));
    }
    if (*peak < Silence) {
        return std::nullopt;
    }
    for (std::size_t at = 0; at + frame <= x.size(); at += frame) {
        if (Rms(x, {at, frame}) >= *peak / 2) {
            return at;
        }
    }
    return std::nullopt;
}

// YIN's cumulative mean normalised difference of the signal from `first`, by lag; empty when
// the signal is too short for the longest period.
std::vector<double> YinDifference(std::span<const float> x, std::size_t first, double rate) {
    const auto longest = std::size_t(std::ceil(rate / LowestFundamental));
    const std::size_t window = longest;
    if (first + window + longest + 1 > x.size()) {
        return {};
    }
    std::vector<double> normalised(longest + 2, 1.0);
    double running = 0;
    for (std::size_t lag = 1; lag <= longest + 1; ++lag) {
        double sum = 0;
        for (std::size_t j = 0; j < window; ++j) {
            const double diff = double(x[first + j]) - x[first + j + lag];
            sum += diff * diff;
        }
        running += sum;
        normalised[lag] = running > 0 ? sum * double(lag) / running : 1.0;
    }
    return normalised;
}

// The periods, in samples with a fraction, at which the signal from `first` nearly repeats:
// the deepest minima of YIN's difference between the shortest and longest period, each
// placed between lags by the parabola through its neighbours.
std::vector<double> CandidatePeriods(std::span<const float> x, std::size_t first, double rate) {
    const std::vector<double> d = YinDifference(x, first, rate);
    if (d.empty()) {
        return {};
    }
    const auto shortest = std::max<std::size_t>(2, std::size_t(std::floor(rate / HighestFundamental)));
    const std::size_t longest = d.size() - 2;
    std::vector<std::pair<double, double>> minima; // depth, period
    for (std::size_t lag = shortest; lag <= longest; ++lag) {
        if (d[lag] <= 0.35 && d[lag] <= d[lag - 1] && d[lag] < d[lag + 1]) {
            const double curvature = d[lag - 1] - 2 * d[lag] + d[lag + 1];
            const double shift = curvature > 0 ? 0.5 * (d[lag - 1] - d[lag + 1]) / curvature : 0.0;
            minima.emplace_back(d[lag], double(lag) + std::clamp(shift, -0.5, 0.5));
        }
    }
    std::sort(minima.begin(), minima.end());
    std::vector<double> periods;
    for (std::size_t i = 0; i < minima.size() && i < 6; ++i) {
        periods.push_back(minima[i].second);
    }
    return periods;
}

// The fundamental within `reach` (a fraction) of `estimate` that the harmonics explain best,
// by golden-section search: the reach must lie inside the peak, whose width is about one over
// the stretch's duration.
double RefineFundamental(std::span<const float> x, SampleRange stretch, double rate, double estimate, double reach,
                         double precision = 1e-9) {
    const double phi = (std::sqrt(5.0) - 1) / 2;
    double low = estimate * (1 - reach), high = estimate * (1 + reach);
    double a = high - phi * (high - low), b = low + phi * (high - low);
    double fa = FitHarmonics(x, stretch, rate, a).explained, fb = FitHarmonics(x, stretch, rate, b).explained;
    while (high - low > estimate * precision) {
        if (fa > fb) {
            high = b;
            b = a;
            fb = fa;
            a = high - phi * (high - low);
            fa = FitHarmonics(x, stretch, rate, a).explained;
        } else {
            low = a;
            a = b;
            fa = fb;
            b = low + phi * (high - low);
            fb = FitHarmonics(x, stretch, rate, b).explained;
        }
    }
    return (low + high) / 2;
}

// The period of the note from `first`: of YIN's candidates, each refined on the first 100 ms,
// the shortest whose harmonics explain the signal nearly as well as the best candidate's. A
// multiple of the period explains it as well, with fewer of its harmonics in reach; the
// period of strong upper harmonics alone explains it worse.
std::optional<double> BestPeriod(std::span<const float> x, std::size_t first, double rate) {
    const SampleRange start{first, std::min(std::size_t(FirstStretchSeconds * rate), x.size() - first)};
    // Each candidate, and its halves, thirds ... within the range: where strong upper harmonics
    // blur the difference at whole lags, YIN may see only a multiple of the period.
    std::vector<double> fundamentals;
    for (double period : CandidatePeriods(x, first, rate)) {
        for (int parts = 1; parts <= 6 && rate * parts / period <= HighestFundamental * 1.01; ++parts) {
            const double f = rate * parts / period;
            if (std::none_of(fundamentals.begin(), fundamentals.end(),
                             [f](double known) { return std::abs(known - f) < 0.005 * f; })) {
                fundamentals.push_back(f);
            }
        }
    }
    std::vector<std::pair<double, double>> fits; // fundamental, explained
    double best = 0;
    for (double candidate : fundamentals) {
        if (start.count < FewestPeriods * rate / candidate) {
            continue;
        }
        const double f = RefineFundamental(x, start, rate, candidate, 0.01, 1e-5); // enough to compare
        fits.emplace_back(f, FitHarmonics(x, start, rate, f).explained);
        best = std::max(best, fits.back().second);
    }
    std::optional<double> chosen;
    for (const auto &[f, explained] : fits) {
        if (explained >= best - 0.01 && (!chosen || rate / f < *chosen)) {
            chosen = rate / f;
        }
    }
    return chosen;
}

// The candidate period from `first` nearest to `period`, if any is within 5 % of it.
std::optional<double> PeriodNear(std::span<const float> x, std::size_t first, double rate, double period) {
    std::optional<double> nearest;
    for (double candidate : CandidatePeriods(x, first, rate)) {
        if (std::abs(candidate - period) < 0.05 * period &&
            (!nearest || std::abs(candidate - period) < std::abs(*nearest - period))) {
            nearest = candidate;
        }
    }
    return nearest;
}

} // namespace

NoteAnalysis AnalyseNote(std::span<const float> x, double rate) {
    NoteAnalysis result;
    double peak = 0;
    const std::optional<std::size_t> onset = rate > 0 ? Onset(x, rate, &peak) : std::nullopt;
    if (!onset) {
        return result;
    }
    // Past the attack where the note is long enough to leave room for it.
    const auto settle = std::size_t(SettleSeconds * rate);
    const auto firstLength = std::size_t(FirstStretchSeconds * rate);
    const std::size_t first = *onset + settle + firstLength <= x.size() ? *onset + settle : *onset;
    const std::optional<double> period = BestPeriod(x, first, rate);
    if (!period) {
        return result;
    }
    const auto fewest = std::size_t(std::ceil(FewestPeriods * *period));
    // The stretch goes on as long as the period holds (looked at every 100 ms, up to a
    // second); a pitch that wavers within the first 100 ms gets a short stretch.
    std::size_t length = std::min(firstLength, x.size() - first);
    if (const std::optional<double> later = PeriodNear(x, first + length / 2, rate, *period);
        !later || std::abs(*later - *period) > 0.01 * *period) {
        length = std::min(length, std::size_t(ShortStretchSeconds * rate));
    } else {
        while (length + firstLength <= std::min(x.size() - first, std::size_t(LongStretchSeconds * rate))) {
            const std::optional<double> there = PeriodNear(x, first + length, rate, *period);
            if (!there || std::abs(*there - *period) > SteadyPitch * *period) {
                break;
            }
            length += firstLength;
        }
    }
    length = std::max(length, fewest);
    if (first + length > x.size()) {
        return result; // too short to hold a few periods
    }
    const SampleRange stretch{first, length};
    if (Rms(x, stretch) < peak / 4) {
        return result; // a click: gone before the stretch
    }
    // First on the first 100 ms at most, then on the whole stretch, within the peak each has.
    const SampleRange start{first, std::min(length, firstLength)};
    double f = RefineFundamental(x, start, rate, rate / *period, 0.001);
    if (length > start.count) {
        f = RefineFundamental(x, stretch, rate, f, 0.25 * rate / double(length) / f);
    }
    const HarmonicFit fit = FitHarmonics(x, stretch, rate, f);
    if (fit.explained < LeastExplained) {
        return result;
    }
    double largest = 0;
    for (int k = 0; k < HarmonicCount; ++k) {
        largest = std::max({largest, std::abs(fit.sine[std::size_t(k)]), std::abs(fit.cosine[std::size_t(k)])});
    }
    if (largest <= 0) {
        return result;
    }
    for (int k = 0; k < HarmonicCount; ++k) {
        result.sine[std::size_t(k)] = int(std::lround(100 * fit.sine[std::size_t(k)] / largest));
        result.cosine[std::size_t(k)] = int(std::lround(100 * fit.cosine[std::size_t(k)] / largest));
    }
    result.steady = true;
    result.fundamentalHz = f;
    result.explained = fit.explained;
    return result;
}

} // namespace stemning
