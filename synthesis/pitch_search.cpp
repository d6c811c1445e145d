// The search for a note's period: YIN's difference for the candidates, the harmonic fit to
// choose among them and to refine the one chosen, and the normalised squared difference to
// follow it through the note.
#include "pitch_search.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stemning {
namespace {

constexpr double FirstStretchSeconds = 0.15; // where the candidates are compared: four periods of the lowest
constexpr int FewestPeriods = 4;
constexpr double NearShare = 0.08;     // how far PeriodNear looks from the period it is given
constexpr double LeastRepetition = 0.5; // a normalised difference peak below this is no repetition

// YIN's cumulative mean normalised difference of the signal from `first`, by lag; empty when
// the signal is too short for the longest period.
std::vector<double> YinDifference(std::span<const float> x, std::size_t first, double rate) {
    const auto longest = std::size_t(std::ceil(rate / LowestSearched));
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

// The periods at which the signal from `first` nearly repeats: the deepest minima of YIN's
// difference, each placed between lags by the parabola through its neighbours.
std::vector<double> CandidatePeriods(std::span<const float> x, std::size_t first, double rate) {
    const std::vector<double> d = YinDifference(x, first, rate);
    if (d.empty()) {
        return {};
    }
    const auto shortest = std::max<std::size_t>(2, std::size_t(std::floor(rate / HighestSearched)));
    const std::size_t longest = d.size() - 2;
    std::vector<std::pair<double, double>> minima; // depth, period
    for (std::size_t lag = shortest; lag <= longest; ++lag) {
        if (d[lag] <= 0.35 && d[lag] <= d[lag - 1] && d[lag] < d[lag + 1]) {
            const double curvature = d[lag - 1] - 2 * d[lag] + d[lag + 1];
            const double shift = curvature > 0 ? 0.5 * (d[lag - 1] - d[lag + 1]) / curvature : 0.0;
            minima.emplace_back(d[lag], double(lag) + std::clamp(shift, -0.5, 0.5));
        }
    }
    if (minima.empty()) {
        return {};
    }
    // A high note repeats at every multiple of its period, about as closely: the shortest of
    // those nearly as deep as the deepest is taken too, or its multiples alone might be.
    std::vector<double> periods;
    const double deepest = std::min_element(minima.begin(), minima.end())->first;
    for (const auto &[depth, period] : minima) {
        if (depth <= deepest + 0.05) {
            periods.push_back(period);
            break;
        }
    }
    std::sort(minima.begin(), minima.end());
    for (std::size_t i = 0; i < minima.size() && i < 6; ++i) {
        periods.push_back(minima[i].second);
    }
    return periods;
}

// Each candidate, and its halves, thirds ... within the range: where strong upper harmonics
// blur the difference at whole lags, YIN may see only a multiple of the period.
std::vector<double> CandidateFundamentals(std::span<const float> x, std::size_t first, double rate) {
    std::vector<double> fundamentals;
    for (double period : CandidatePeriods(x, first, rate)) {
        for (int parts = 1; parts <= 6 && rate * parts / period <= HighestSearched * 1.01; ++parts) {
            const double f = rate * parts / period;
            if (std::none_of(fundamentals.begin(), fundamentals.end(),
                             [f](double known) { return std::abs(known - f) < 0.005 * f; })) {
                fundamentals.push_back(f);
            }
        }
    }
    return fundamentals;
}

} // namespace

double RefineFundamental(std::span<const float> x, SampleRange stretch, double rate, double estimate, double reach,
                         double precision) {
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

std::optional<double> BestPeriod(std::span<const float> x, std::size_t first, SampleRange within, double rate) {
    const std::size_t end = std::min(x.size(), within.first + within.count);
    if (first >= end) {
        return std::nullopt;
    }
    const SampleRange start{first, std::min(std::size_t(FirstStretchSeconds * rate), end - first)};
    std::vector<std::pair<double, double>> fits; // fundamental, explained
    double best = 0;
    for (double candidate : CandidateFundamentals(x, first, rate)) {
        if (double(start.count) < FewestPeriods * rate / candidate) {
            continue;
        }
        const double f = RefineFundamental(x, start, rate, candidate, 0.01, 1e-5); // enough to compare
        fits.emplace_back(f, FitHarmonics(x, start, rate, f).explained);
        best = std::max(best, fits.back().second);
    }
    // Where much is unexplained (a glide, two notes), a longer period explains more merely by
    // having more harmonics in reach: the margin grows with what is left unexplained.
    const double margin = std::max(0.01, 0.25 * (1 - best));
    std::optional<double> chosen;
    for (const auto &[f, explained] : fits) {
        if (explained >= best - margin && (!chosen || rate / f < *chosen)) {
            chosen = rate / f;
        }
    }
    return chosen;
}

std::optional<double> PeriodNear(std::span<const float> x, std::size_t first, double period) {
    const auto low = std::max<std::size_t>(2, std::size_t(std::floor(period * (1 - NearShare))));
    const auto high = std::size_t(std::ceil(period * (1 + NearShare)));
    const auto window = std::size_t(std::ceil(3 * period));
    if (first + window + high + 1 > x.size()) {
        return std::nullopt;
    }
    std::vector<double> nsdf(high + 2, 0.0);
    for (std::size_t lag = low - 1; lag <= high + 1; ++lag) {
        double product = 0, energy = 0;
        for (std::size_t j = 0; j < window; ++j) {
            const double a = x[first + j], b = x[first + j + lag];
            product += a * b;
            energy += a * a + b * b;
        }
        nsdf[lag] = energy > 0 ? 2 * product / energy : 0;
    }
    std::size_t best = low;
    for (std::size_t lag = low; lag <= high; ++lag) {
        if (nsdf[lag] > nsdf[best]) {
            best = lag;
        }
    }
    if (nsdf[best] < LeastRepetition || best == low || best == high) {
        return std::nullopt; // no repetition, or the best lies at the edge: the pitch is elsewhere
    }
    const double curvature = nsdf[best - 1] - 2 * nsdf[best] + nsdf[best + 1];
    const double shift = curvature < 0 ? 0.5 * (nsdf[best - 1] - nsdf[best + 1]) / curvature : 0.0;
    return double(best) + std::clamp(shift, -0.5, 0.5);
}

} // namespace stemning
