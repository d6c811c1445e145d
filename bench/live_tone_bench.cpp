// The live tone on private PulseAudio and PipeWire servers with null sinks:
// - how long a change takes from the moment the window hands it over to the moment the
//   listener hears its first sample, by the server's own clock (median and 95th percentile);
// - how much of one core the whole window uses while the live tone plays and nothing changes,
//   and how its memory moves meanwhile.
#include "live_tone.h"
#include "main_window.h"
#include "support/sound_server.h"
#include "support/tables.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace {

using namespace stemning;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using testing::ServerKind;

LiveSettings Timbre(const char *name, double frequency) {
    for (const auto &t : testing::TimbreCases()) {
        if (t.name == name) {
            return {t.table, 80, frequency, 0, DefaultVibratoReference};
        }
    }
    return {};
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void ChangeHeard(benchmark::State &state, ServerKind kind) {
    const auto server = testing::StartSoundServer(kind);
    if (!server->Started()) {
        state.SkipWithError("no sound server");
        return;
    }
    server->UseInThisProcess();
    testing::SinkRecorder recorder(*server);
    PulseLiveTone tone;
    tone.Start(Timbre("Sinustone", 440), {});
    std::this_thread::sleep_for(500ms);
    std::mt19937 random(7);
    std::vector<double> latencies;
    std::uint64_t changes = 0;
    for (auto _ : state) {
        // Changes come at any moment of the server's cycle, as a hand moves.
        std::this_thread::sleep_for(std::chrono::microseconds(10000 + random() % 20000));
        const auto handed = Clock::now();
        tone.Change(Timbre(changes % 2 == 0 ? "Savtak" : "Sinustone", 440 + changes % 7));
        ++changes;
        for (;;) {
            const LiveSignal::Applied applied = tone.Signal()->LastApplied();
            const std::optional<std::int64_t> heard = tone.HeardSample();
            if (applied.changes == changes && heard && *heard >= applied.at) {
                break;
            }
            if (Clock::now() - handed > 2s) {
                state.SkipWithError("a change was never heard");
                return;
            }
            std::this_thread::sleep_for(200us);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - handed).count();
        latencies.push_back(seconds * 1000);
        state.SetIterationTime(seconds);
    }
    state.counters["median_ms"] = Percentile(latencies, 0.5);
    state.counters["p95_ms"] = Percentile(latencies, 0.95);
    state.counters["underruns"] = tone.Underruns();
    const auto stopping = Clock::now();
    tone.Stop(); // fades out and waits until the fade has been played
    state.counters["stop_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - stopping).count();
}

void BM_ChangeHeardPulseAudio(benchmark::State &state) { ChangeHeard(state, ServerKind::PulseAudio); }
void BM_ChangeHeardPipeWire(benchmark::State &state) { ChangeHeard(state, ServerKind::PipeWire); }
BENCHMARK(BM_ChangeHeardPulseAudio)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeHeardPipeWire)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024;
        }
    }
    return 0;
}

// The window as the user has it, its live tone on, left alone for ten seconds.
void SteadyWindow(benchmark::State &state, ServerKind kind) {
    const auto server = testing::StartSoundServer(kind);
    if (!server->Started()) {
        state.SkipWithError("no sound server");
        return;
    }
    server->UseInThisProcess();
    testing::SinkRecorder recorder(*server);
    ui::Module() = ui::MainState{};
    ui::TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        state.SkipWithError("the window did not show");
        return;
    }
    form.SetLiveToneOn(true);
    QTest::qWait(1000);
    double cpu = 0, grown = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds(), memory = ResidentMiB();
        const auto start = Clock::now();
        QTest::qWait(10000);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        cpu = 100 * (ProcessCpuSeconds() - before) / wall;
        grown = ResidentMiB() - memory;
    }
    state.counters["cpu_percent_of_a_core"] = cpu;
    state.counters["rss_growth_mib"] = grown;
    form.SetLiveToneOn(false);
}

void BM_SteadyWindowPulseAudio(benchmark::State &state) { SteadyWindow(state, ServerKind::PulseAudio); }
void BM_SteadyWindowPipeWire(benchmark::State &state) { SteadyWindow(state, ServerKind::PipeWire); }
BENCHMARK(BM_SteadyWindowPulseAudio)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SteadyWindowPipeWire)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
