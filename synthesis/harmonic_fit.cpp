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
    std::vector<double> normal(static_cast<std::size_t>(n * n), 0.0), right(static_cast<std::size_t>(n), 0.0),
        basis(static_cast<std::size_t>(n), 0.0);
    double sum = 0, sumSquares = 0;
    const double step = 2 * std::numbers::pi * f / rate;
    for (std::size_t i = stretch.first; i < stretch.first + stretch.count; ++i) {
        const double phase = step * double(i);
        const double s1 = std::sin(phase), c1 = std::cos(phase);
        basis[0] = 1;
        double s = s1, c = c1;
        for (int k = 0; k < harmonics; ++k) {
            basis[std::size_t(1 + 2 * k)] = s;
            basis[std::size_t(2 + 2 * k)] = c;
            const double next = s * c1 + c * s1; // sin((k+2)x) and cos((k+2)x) from sin/cos((k+1)x)
            c = c * c1 - s * s1;
            s = next;
        }
        const double value = x[i];
        sum += value;
        sumSquares += value * value;
        for (int r = 0; r < n; ++r) {
            right[std::size_t(r)] += basis[std::size_t(r)] * value;
            for (int col = r; col < n; ++col) {
                normal[std::size_t(r * n + col)] += basis[std::size_t(r)] * basis[std::size_t(col)];
            }
        }
    }
    for (int r = 0; r < n; ++r) {
        for (int col = 0; col < r; ++col) {
            normal[std::size_t(r * n + col)] = normal[std::size_t(col * n + r)];
        }
    }
    const std::vector<double> projections = right;
    HarmonicFit fit;
    if (!Solve(normal, right, n)) {
        return fit;
    }
    // The energy the fit holds is the solution against the projections; less the constant's
    // share, against the signal's energy about its mean.
    const double count = double(stretch.count);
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
