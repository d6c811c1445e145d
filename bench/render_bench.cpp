// The worst sound the window can ask for: 5 s of the tempered triad at 880 Hz, full volume,
// every weight non-zero and vibrato on, with the shipped renderer (on its wide and its
// baseline path) and with the literal one.
#include "render_path.h"
#include "sample_renderer.h"
#include "support/literal_renderer.h"
#include "support/tables.h"

#include <benchmark/benchmark.h>

namespace {

using namespace stemning;

const HarmonicTable &WorstCaseTable() {
    static const HarmonicTable table = testing::TimbreNamed("AllWeights");
    return table;
}

void RenderWorstCase(benchmark::State &state, RenderPath path) {
    ForceRenderPath(path);
    const Voicing voicing{WorstCaseTable(), ModeTempered, 3};
    const std::int32_t count = SampleCount(5000);
    std::vector<std::uint8_t> samples;
    samples.reserve(static_cast<std::size_t>(count));
    for (auto _ : state) {
        samples.clear();
        RenderSamples(samples, count, 127, 880, voicing);
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetLabel(ActiveRenderPath() == RenderPath::Wide ? "AVX2+FMA" : "baseline x86-64");
    ForceRenderPath(RenderPath::Automatic);
}

// What the program runs: the wide path where the processor has it.
void BM_RenderWorstCase(benchmark::State &state) { RenderWorstCase(state, RenderPath::Automatic); }
BENCHMARK(BM_RenderWorstCase)->Unit(benchmark::kMillisecond);

// What an x86-64 without AVX2 and FMA runs.
void BM_RenderWorstCaseBaseline(benchmark::State &state) { RenderWorstCase(state, RenderPath::Baseline); }
BENCHMARK(BM_RenderWorstCaseBaseline)->Unit(benchmark::kMillisecond);

void BM_RenderWorstCaseLiteral(benchmark::State &state) {
    const Voicing voicing{WorstCaseTable(), ModeTempered, 3};
    for (auto _ : state) {
        auto samples = testing::LiteralRenderSamples(SampleCount(5000), 127, 880, voicing);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_RenderWorstCaseLiteral)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
