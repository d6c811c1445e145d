// The least-squares fit of a constant and the harmonics of a fundamental, by the normal
// equations: 29 unknowns at most, so that a plain elimination is exact enough and quick.
#include "harmonic_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace stemning {

namespace {

// Solves the symmetric system `a` x = `b` (n unknowns) by Gaussian elimination with partial
// pivoting; false when it is singular.
bool Solve(std::vector<double> &a, std::vector<double> &b, int n) {
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row) {
            if (std::abs(a[row * n + col]) > std::abs(a[pivot * n + col])) {
                pivot = row;
            }
        }
        if (std::abs(a[pivot * n + col]) < 1e-12) {
            return false;
        }
        if (pivot != col) {
            for (int k = 0; k < n; ++k) {
                std::swap(a[col * n + k], a[pivot * n + k]);
            }
            std::swap(b[col], b[pivot]);
        }
        for (int row = col + 1; row < n; ++row) {
            const double factor = a[row * n + col] / a[col * n + col];
            for (int k = col; k < n; ++k) {
                a[row * n + k] -= factor * a[col * n + k];
            }
            b[row] -= factor * b[col];
        }
    }
    for (int row = n - 1; row >= 0; --row) {
        double sum = b[row];
        for (int k = row + 1; k < n; ++k) {
            sum -= a[row * n + k] * b[k];
        }
        b[row] = sum / a[row * n + row];
    }
    return true;
}

} // namespace

HarmonicFit FitHarmonics(std::span<const float> x, SampleRange stretch, double rate, double f) {
    int harmonics = 0;
    while (harmonics < HarmonicCount && (harmonics + 1) * f < rate / 2) {
        ++harmonics;
    }
    const int n = 1 + 2 * harmonics; // constant, then sin and cos of each harmonic
    std::vector<double> normal(static_cast<std::size_t>(n * n), 0.0), right(static_cast<std::size_t>(n), 0.0);
    const double step = 2 * std::numbers::pi * f / rate;
    // The projections of the samples on each harmonic, with the phase carried from sample to
    // sample by rotation and set afresh every block, so that no error builds up.
    double sum = 0, sumSquares = 0;
    const double rotateS = std::sin(step), rotateC = std::cos(step);
    double s1 = 0, c1 = 1;
    for (std::size_t i = stretch.first; i < stretch.first + stretch.count; ++i) {
        if ((i - stretch.first) % 1024 == 0) {
            s1 = std::sin(step * double(i));
            c1 = std::cos(step * double(i));
        }
        const double value = x[i];
        sum += value;
        sumSquares += value * value;
        double s = s1, c = c1;
        for (int k = 0; k < harmonics; ++k) {
            right[std::size_t(1 + 2 * k)] += s * value;
            right[std::size_t(2 + 2 * k)] += c * value;
            const double next = s * c1 + c * s1; // sin((k+2)x) and cos((k+2)x) from sin/cos((k+1)x)
            c = c * c1 - s * s1;
            s = next;
        }
        const double nextS = s1 * rotateC + c1 * rotateS;
        c1 = c1 * rotateC - s1 * rotateS;
        s1 = nextS;
    }
    right[0] = sum;
    // The products of the harmonics summed over the stretch, from the sums of sin(m x) and
    // cos(m x), which are geometric: sin(p)sin(q) = (cos(p-q) - cos(p+q)) / 2, and so on.
    const auto count = double(stretch.count);
    std::vector<double> sines(std::size_t(2 * harmonics + 1)), cosines(std::size_t(2 * harmonics + 1));
    for (int m = 0; m <= 2 * harmonics; ++m) {
        const double half = std::sin(m * step / 2);
        const double ratio = std::abs(half) < 1e-12 ? count : std::sin(m * step * count / 2) / half;
        const double middle = m * step * (double(stretch.first) + (count - 1) / 2);
        sines[std::size_t(m)] = ratio * std::sin(middle);
        cosines[std::size_t(m)] = ratio * std::cos(middle);
    }
    auto S = [&](int m) { return m < 0 ? -sines[std::size_t(-m)] : sines[std::size_t(m)]; };
    auto C = [&](int m) { return cosines[std::size_t(std::abs(m))]; };
    auto at = [&](int r, int col) -> double & { return normal[std::size_t(r * n + col)]; };
    at(0, 0) = count;
    for (int p = 1; p <= harmonics; ++p) {
        const int sp = 2 * p - 1, cp = 2 * p;
        at(0, sp) = at(sp, 0) = S(p);
        at(0, cp) = at(cp, 0) = C(p);
        for (int q = 1; q <= harmonics; ++q) {
            const int sq = 2 * q - 1, cq = 2 * q;
            at(sp, sq) = (C(p - q) - C(p + q)) / 2;
            at(cp, cq) = (C(p - q) + C(p + q)) / 2;
            at(sp, cq) = (S(p + q) + S(p - q)) / 2;
            at(cq, sp) = at(sp, cq);
        }
    }
    const std::vector<double> projections = right;
    HarmonicFit fit;
    if (!Solve(normal, right, n)) {
        return fit;
    }
    // The energy the fit holds is the solution against the projections; less the constant's
    // share, against the signal's energy about its mean.
    const double total = sumSquares - sum * sum / count;
    double held = 0;
    for (int r = 0; r < n; ++r) {
        held += right[std::size_t(r)] * projections[std::size_t(r)];
    }
    held -= sum * sum / count;
    fit.explained = total > 0 ? std::clamp(held / total, 0.0, 1.0) : 0.0;
    for (int k = 0; k < harmonics; ++k) {
        fit.sine[std::size_t(k)] = right[std::size_t(1 + 2 * k)];
        fit.cosine[std::size_t(k)] = right[std::size_t(2 + 2 * k)];
    }
    return fit;
}

} // namespace stemning
