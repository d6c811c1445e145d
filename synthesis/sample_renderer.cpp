// The renderer evaluates every voice with a fast double-precision path: per block of samples
// one sincos per voice, the steps inside the block by rotation, and the 14 harmonics by
// Clenshaw's recurrence. Its result differs from the extended-precision definition by far
// less than `tolerance`, which is derived from the table and the phases of the render. Only a
// sample whose value lies within that tolerance of a truncation boundary can come out
// different, and exactly those samples are computed again the precise way. The bytes are
// therefore the ones the definition gives, at a fraction of its cost.
#include "sample_renderer.h"

#include "fast_waves.h"
#include "render_path.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace stemning {
namespace {

using fast::AddWaves;
using fast::Lanes;
using fast::ScaledWeights;
using fast::ScaleWeights;

constexpr long double TwoPi = 6.283185307179586477L;
constexpr double Epsilon = std::numeric_limits<double>::epsilon();
constexpr int BlockLength = 64;
static_assert(MaxSources == 2 * MaxVoices, "each voice and its vibrato partner");

} // namespace

VoiceRatios RatiosForMode(std::string_view mode) {
    if (mode == ModeTempered) {
        return {{1.0L, std::pow(2.0L, 7.0L / 12.0L), std::pow(2.0L, 1.0L / 3.0L)}, 3};
    }
    if (mode == ModePure) {
        return {{1.0L, 1.5L, 1.25L}, 3};
    }
    if (mode == ModeTone) {
        return {{1.0L}, 1};
    }
    return {};
}

long double PartnerFactor(std::int32_t vibratoOffset, std::int32_t vibratoReference) {
    return static_cast<long double>(vibratoOffset) / vibratoReference + 1.0L;
}

namespace {

// The phase of sample n for a voice whose frequency is `ratio` times the base frequency:
// ((ratio * n) * omega) / SampleRate in extended precision, rounded to a double.
double SourcePhase(long double ratio, std::int32_t n, double omega) {
    return static_cast<double>(((ratio * n) * omega) / SampleRate);
}

// The same for a fast-path value, in double arithmetic: the clamp and the truncation give
// exactly what the extended-precision form gives for that value.
std::uint8_t FastSampleByte(double value) {
    const auto truncated = static_cast<int>(std::clamp(value, -1000.0, 1000.0));
    return static_cast<std::uint8_t>(std::clamp(truncated + 127, 0, 255));
}

std::uint8_t ToSampleByte(long double value) {
    assert(std::isfinite(value) && "a sample value must be finite");
    if (std::isnan(value)) {
        return 127;
    }
    // Trunc toward zero, then the offset of 127; values beyond the byte are held at its ends.
    const auto truncated = static_cast<int>(std::clamp(value, -1000.0L, 1000.0L));
    return static_cast<std::uint8_t>(std::clamp(truncated + 127, 0, 255));
}

struct RenderPlan {
    const HarmonicTable &table;
    std::int32_t sampleCount;
    double omega;
    long double gain; // volume / 3
    int sourceCount;
    std::array<long double, MaxSources> sourceRatio{}; // voice, partner, voice, partner, ...
    SourcePhases start{};                                // each source's phase at sample 0
};

RenderPlan MakePlan(const Voicing &voicing, std::int32_t sampleCount, std::uint8_t volume,
                    double frequency, const SourcePhases &start) {
    RenderPlan plan{voicing.table, sampleCount,
                    static_cast<double>(TwoPi * static_cast<long double>(frequency)),
                    static_cast<long double>(volume) / 3.0L, 0, {}, start};
    const long double partnerFactor = PartnerFactor(voicing.vibratoOffset, voicing.vibratoReference);
    const VoiceRatios voices = RatiosForMode(voicing.soundMode);
    for (int v = 0; v < voices.count; ++v) {
        plan.sourceRatio[plan.sourceCount++] = voices.ratio[v];
        plan.sourceRatio[plan.sourceCount++] = voices.ratio[v] * partnerFactor;
    }
    return plan;
}

// The phase of source j at sample n. A start of 0 adds nothing: the phase is SourcePhase's.
double PlanPhase(const RenderPlan &plan, int j, std::int32_t n) {
    return plan.start[j] + SourcePhase(plan.sourceRatio[j], n, plan.omega);
}

// One sample exactly by the definition: every voice and partner through WaveValue, the sums
// in extended precision.
std::uint8_t PreciseSample(const RenderPlan &plan, std::int32_t n) {
    long double sum = 0.0L;
    for (int j = 0; j < plan.sourceCount; j += 2) {
        const long double voice = WaveValue(plan.table, PlanPhase(plan, j, n));
        const long double partner = WaveValue(plan.table, PlanPhase(plan, j + 1, n));
        sum += voice + partner;
    }
    return ToSampleByte(sum * plan.gain);
}

// A bound, with a wide margin, of how far a fast sample value can lie from the precise one.
double FastPathTolerance(const RenderPlan &plan, const ScaledWeights &w,
                         const std::array<double, MaxSources> &step) {
    double bound = 0;
    for (int j = 0; j < plan.sourceCount; ++j) {
        const double largestPhase = std::fabs(step[j]) * plan.sampleCount + std::fabs(plan.start[j]);
        const double phaseError =
            4 * Epsilon * (largestPhase + BlockLength * std::fabs(step[j]) + 1);
        bound += w.slopeBound * phaseError + 512 * Epsilon * w.mass;
    }
    bound *= static_cast<double>(plan.gain);
    bound += 64 * Epsilon * static_cast<double>(plan.gain) * plan.sourceCount * w.mass;
    return 64 * bound;
}

struct SourceSteps {
    std::array<double, MaxSources> step{};
    // cos and sin of m steps, m = 0..BlockLength-1, for each source
    std::array<std::array<double, BlockLength>, MaxSources> stepCos{}, stepSin{};
};

SourceSteps MakeSteps(const RenderPlan &plan) {
    SourceSteps steps;
    for (int j = 0; j < plan.sourceCount; ++j) {
        steps.step[j] = static_cast<double>(plan.sourceRatio[j] * plan.omega / SampleRate);
        for (int m = 0; m < BlockLength; ++m) {
            const double angle = m * steps.step[j];
            steps.stepCos[j][m] = std::cos(angle);
            steps.stepSin[j][m] = std::sin(angle);
        }
    }
    return steps;
}

[[gnu::always_inline]] inline void RenderBlockBody(const RenderPlan &plan, const ScaledWeights &w,
                                                   const SourceSteps &steps, double tolerance,
                                                   std::int32_t first, int length, std::uint8_t *out) {
    std::array<double, BlockLength> sum{}, cosX, sinX;
    for (int j = 0; j < plan.sourceCount; ++j) {
        const double anchor = PlanPhase(plan, j, first);
        const double anchorCos = std::cos(anchor);
        const double anchorSin = std::sin(anchor);
        for (int m = 0; m < BlockLength; ++m) {
            const double stepCos = steps.stepCos[j][m];
            const double stepSin = steps.stepSin[j][m];
            cosX[m] = anchorCos * stepCos - anchorSin * stepSin;
            sinX[m] = anchorSin * stepCos + anchorCos * stepSin;
        }
        for (int m = 0; m < BlockLength; m += Lanes) {
            AddWaves(w, &cosX[m], &sinX[m], &sum[m]);
        }
    }
    const double gain = static_cast<double>(plan.gain);
    for (int m = 0; m < length; ++m) {
        const double value = sum[m] * gain;
        const double boundary = std::nearbyint(value);
        if (boundary != 0 && std::fabs(value - boundary) < tolerance) {
            out[m] = PreciseSample(plan, first + m);
        } else {
            out[m] = FastSampleByte(value);
        }
    }
}

using RenderBlockFunction = void (*)(const RenderPlan &, const ScaledWeights &, const SourceSteps &, double,
                                    std::int32_t, int, std::uint8_t *);

// The same block, compiled twice: for every x86-64, and for processors with AVX2 and FMA,
// where the sums may be contracted into fused multiply-adds. The error bound's wide margin
// covers both, so the recompute keeps the bytes identical on either path.
void RenderBlockBaseline(const RenderPlan &plan, const ScaledWeights &w, const SourceSteps &steps,
                         double tolerance, std::int32_t first, int length, std::uint8_t *out) {
    RenderBlockBody(plan, w, steps, tolerance, first, length, out);
}

#if defined(__x86_64__)
[[gnu::target("arch=x86-64-v3")]] void RenderBlockWide(const RenderPlan &plan, const ScaledWeights &w,
                                                        const SourceSteps &steps, double tolerance,
                                                        std::int32_t first, int length, std::uint8_t *out) {
    RenderBlockBody(plan, w, steps, tolerance, first, length, out);
}

bool ProcessorHasWidePath() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}
#else
// Other processors (WebAssembly among them) have only the baseline build.
constexpr auto RenderBlockWide = RenderBlockBaseline;

bool ProcessorHasWidePath() { return false; }
#endif

RenderPath &ChosenPath() {
    static RenderPath path = RenderPath::Automatic;
    return path;
}

RenderBlockFunction BlockRenderer() {
    return ActiveRenderPath() == RenderPath::Wide ? RenderBlockWide : RenderBlockBaseline;
}

} // namespace

bool WideRenderPathAvailable() { return ProcessorHasWidePath(); }

void ForceRenderPath(RenderPath path) { ChosenPath() = path; }

RenderPath ActiveRenderPath() {
    const RenderPath chosen = ChosenPath();
    if (chosen == RenderPath::Baseline || !ProcessorHasWidePath()) {
        return RenderPath::Baseline;
    }
    return RenderPath::Wide;
}

std::int32_t SampleCount(std::int32_t durationMs) {
    const std::int64_t count = static_cast<std::int64_t>(durationMs) * SampleRate / 1000;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(count, 0, std::numeric_limits<std::int32_t>::max()));
}

void RenderSamples(std::vector<std::uint8_t> &stream, std::int32_t sampleCount,
                   std::uint8_t volume, double frequency, const Voicing &voicing) {
    RenderSampleRange(stream, 0, sampleCount, volume, frequency, voicing);
}

void RenderSampleRange(std::vector<std::uint8_t> &stream, std::int32_t first, std::int32_t count,
                       std::uint8_t volume, double frequency, const Voicing &voicing) {
    RenderSampleRange(stream, first, count, volume, frequency, voicing, SourcePhases{});
}

void RenderSampleRange(std::vector<std::uint8_t> &stream, std::int32_t first, std::int32_t count,
                       std::uint8_t volume, double frequency, const Voicing &voicing,
                       const SourcePhases &start) {
    if (count <= 0 || first < 0) {
        return;
    }
    const std::int32_t end = first + std::min(count, std::numeric_limits<std::int32_t>::max() - first);
    const std::size_t appendAt = stream.size();
    stream.resize(appendAt + static_cast<std::size_t>(end - first));
    std::uint8_t *out = stream.data() + appendAt; // out[n - first] is sample n

    // The error bound grows with the largest phase, that of the last sample asked for.
    const RenderPlan plan = MakePlan(voicing, end, volume, frequency, start);
    const ScaledWeights weights = ScaleWeights(plan.table);
    const SourceSteps steps = MakeSteps(plan);
    const double tolerance = FastPathTolerance(plan, weights, steps.step);

    // Where the error bound is too wide to tell the sides of a boundary apart (absurd vibrato
    // offsets or tables), every sample is computed the precise way.
    if (!(tolerance < 0.25)) {
        for (std::int32_t n = first; n < end; ++n) {
            out[n - first] = PreciseSample(plan, n);
        }
        return;
    }
    // Every sample is the definition's whichever block it falls in, so the blocks may start
    // where the range starts.
    const RenderBlockFunction renderBlock = BlockRenderer();
    for (std::int32_t block = first; block < end; block += BlockLength) {
        const int length = static_cast<int>(std::min<std::int32_t>(BlockLength, end - block));
        renderBlock(plan, weights, steps, tolerance, block, length, out + (block - first));
    }
}

SourcePhases PhasesAt(std::int32_t n, double frequency, const Voicing &voicing, const SourcePhases &start) {
    const RenderPlan plan = MakePlan(voicing, n, 0, frequency, start);
    SourcePhases phases{};
    for (int j = 0; j < MaxSources; ++j) {
        // A source the voicing lacks keeps its start, so that it can come in later from there.
        const double phase = j < plan.sourceCount ? PlanPhase(plan, j, n) : start[j];
        const double reduced = std::fmod(phase, static_cast<double>(TwoPi));
        phases[j] = reduced < 0 ? reduced + static_cast<double>(TwoPi) : reduced;
    }
    return phases;
}

} // namespace stemning
