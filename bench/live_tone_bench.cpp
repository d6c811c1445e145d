// The live tone on private PulseAudio and PipeWire servers with null sinks:
// - how long a change takes from the moment it is handed over (or a harmonic slider of the
//   window moves) to the moment the listener hears its first sample, by the server's own
//   clock (median and 95th percentile);
// - whether five minutes of the tone, changed every quarter of a second, reach the sink
//   without a gap;
// - how much of one core the whole window uses while the live tone plays and nothing changes,
//   and how its memory moves meanwhile.
#include "pulse_live_tone.h"
#include "main_window.h"
#include "support/live_tones.h"
#include "support/sound_server.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace {

using namespace stemning;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using testing::ServerKind;

LiveSettings Timbre(const char *name, double frequency) { return testing::ToneSettings(name, 80, frequency); }

// A private server of one kind that this process plays to, its sink recorded so that it keeps
// a device's pace; the benchmark is skipped when it does not start.
class RecordedServer {
public:
    RecordedServer(benchmark::State &state, ServerKind kind) : server_(testing::StartSoundServer(kind)) {
        if (!server_->Started()) {
            state.SkipWithError("no sound server");
            return;
        }
        server_->UseInThisProcess();
        recorder_.emplace(*server_);
    }
    bool Started() const { return recorder_.has_value(); }
    // Stops recording and returns what the sink played.
    std::vector<std::uint8_t> Recording() { return recorder_->Finish(); }
    // A second recorder of the same sink, so that a gap in one recording can be told from a
    // gap in what the server played.
    std::vector<std::uint8_t> SecondRecording() { return second_ ? second_->Finish() : std::vector<std::uint8_t>{}; }
    void RecordTwice() { second_.emplace(*server_); }

private:
    std::unique_ptr<testing::SoundServer> server_;
    std::optional<testing::SinkRecorder> recorder_, second_;
};

// The window as at start, shown, its live tone turned on; false (the benchmark skipped) when
// it does not show.
bool ShowWithLiveTone(benchmark::State &state, ui::TForm1 &form) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        state.SkipWithError("the window did not show");
        return false;
    }
    form.SetLiveToneOn(true);
    return true;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// Whether change number `changes` has reached the listener: the signal has taken it and the
// server's clock has passed the sample it began at.
bool Heard(const PulseLiveTone &tone, std::uint64_t changes) {
    const LiveSignal::Applied applied = tone.Signal()->LastApplied();
    const std::optional<std::int64_t> heard = tone.HeardSample();
    return applied.changes == changes && heard && *heard >= applied.at;
}

struct Latencies {
    std::vector<double> ms;
    void Report(benchmark::State &state, const PulseLiveTone &tone) const {
        state.counters["median_ms"] = Percentile(ms, 0.5);
        state.counters["p95_ms"] = Percentile(ms, 0.95);
        state.counters["underruns"] = tone.Underruns();
    }
};

// Hands the tone a new timbre and waits until it is heard, timed by `handOver` and the wait.
template <typename HandOver, typename Wait>
bool TimeOneChange(benchmark::State &state, const PulseLiveTone &tone, std::uint64_t changes, HandOver handOver,
                   Wait wait, Latencies &latencies) {
    const auto handed = Clock::now();
    handOver();
    while (!Heard(tone, changes)) {
        if (Clock::now() - handed > 2s) {
            state.SkipWithError("a change was never heard");
            return false;
        }
        wait();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - handed).count();
    latencies.ms.push_back(seconds * 1000);
    state.SetIterationTime(seconds);
    return true;
}

// The tone alone, changes handed straight to it.
void ChangeHeard(benchmark::State &state, ServerKind kind) {
    const RecordedServer server(state, kind);
    if (!server.Started()) {
        return;
    }
    PulseLiveTone tone;
    tone.Start(Timbre("Sinustone", 440), {});
    std::this_thread::sleep_for(500ms);
    std::mt19937 random(7);
    Latencies latencies;
    std::uint64_t changes = 0;
    for (auto _ : state) {
        // Changes come at any moment of the server's cycle, as a hand moves.
        std::this_thread::sleep_for(std::chrono::microseconds(10000 + random() % 20000));
        const LiveSettings next = Timbre(changes % 2 == 0 ? "Savtak" : "Sinustone", 440 + changes % 7);
        if (!TimeOneChange(
                state, tone, ++changes, [&] { tone.Change(next); },
                [] { std::this_thread::sleep_for(200us); }, latencies)) {
            return;
        }
    }
    latencies.Report(state, tone);
    const auto stopping = Clock::now();
    tone.Stop(); // fades out and returns at once
    state.counters["stop_call_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - stopping).count();
    tone.WaitUntilQuiet(); // until the fade has been played and the stream closed
    state.counters["stop_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - stopping).count();
}

// A harmonic slider of the window moved, from its handler to the listener.
void SliderHeard(benchmark::State &state, ServerKind kind) {
    const RecordedServer server(state, kind);
    if (!server.Started()) {
        return;
    }
    ui::Module() = ui::MainState{};
    ui::TForm1 form;
    PulseLiveTone *tone = nullptr;
    form.SetLiveToneMaker([&tone] {
        auto made = std::make_unique<PulseLiveTone>();
        tone = made.get();
        return made;
    });
    if (!ShowWithLiveTone(state, form)) {
        return;
    }
    QTest::qWait(500);
    auto *slider = form.findChild<QScrollBar *>("sc3s");
    std::mt19937 random(11);
    Latencies latencies;
    std::uint64_t changes = tone->Signal()->LastApplied().changes;
    int position = 0;
    for (auto _ : state) {
        QTest::qWait(10 + static_cast<int>(random() % 20));
        position = position == -40 ? -41 : -40;
        if (!TimeOneChange(
                state, *tone, ++changes, [&] { slider->setValue(position); },
                [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 1); }, latencies)) {
            return;
        }
    }
    latencies.Report(state, *tone);
    form.SetLiveToneOn(false);
}

void BM_SliderHeardPulseAudio(benchmark::State &state) { SliderHeard(state, ServerKind::PulseAudio); }
void BM_SliderHeardPipeWire(benchmark::State &state) { SliderHeard(state, ServerKind::PipeWire); }
BENCHMARK(BM_SliderHeardPulseAudio)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderHeardPipeWire)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_ChangeHeardPulseAudio(benchmark::State &state) { ChangeHeard(state, ServerKind::PulseAudio); }
void BM_ChangeHeardPipeWire(benchmark::State &state) { ChangeHeard(state, ServerKind::PipeWire); }
BENCHMARK(BM_ChangeHeardPulseAudio)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeHeardPipeWire)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// Silent stretches of at least a millisecond in the middle of a recorded tone: where the
// server had nothing of the stream to play. A tone of these timbres rests on one value for a
// few samples at most.
struct Gaps {
    int count = 0;       // in both recordings: the server played nothing there
    int recorderOnly = 0; // in one recording alone: its recorder lost what was played
    double longestMs = 0;
};

constexpr std::uint8_t Silence = 128;

// Where each silent run of at least `shortest` samples starts, counted from the first sound.
std::vector<std::size_t> SilentRuns(const std::vector<std::uint8_t> &recorded, std::size_t shortest, double &longestMs) {
    const auto first = std::find_if(recorded.begin(), recorded.end(), [](std::uint8_t s) { return s != Silence; });
    const auto last = std::find_if(recorded.rbegin(), recorded.rend(), [](std::uint8_t s) { return s != Silence; });
    std::vector<std::size_t> runs;
    std::size_t run = 0;
    for (auto at = first; at < last.base(); ++at) {
        if (*at != Silence) {
            run = 0;
            continue;
        }
        if (++run == shortest) {
            runs.push_back(static_cast<std::size_t>(at - first) + 1 - shortest);
        }
        longestMs = std::max(longestMs, 1000.0 * static_cast<double>(run) / SampleRate);
    }
    return runs;
}

// Silent stretches of at least a millisecond in the middle of a tone recorded twice. A tone of
// these timbres rests on one value for a few samples at most.
Gaps GapsIn(const std::vector<std::uint8_t> &one, const std::vector<std::uint8_t> &other) {
    constexpr std::size_t Shortest = SampleRate / 1000;
    constexpr std::size_t Slack = SampleRate / 100; // the two recorders' clocks drift a little
    Gaps gaps;
    double ignored = 0;
    const std::vector<std::size_t> first = SilentRuns(one, Shortest, gaps.longestMs);
    const std::vector<std::size_t> second = SilentRuns(other, Shortest, ignored);
    for (const std::size_t at : first) {
        const bool inBoth = std::any_of(second.begin(), second.end(), [&](std::size_t there) {
            return there + Slack >= at && there <= at + Slack;
        });
        ++(inBoth ? gaps.count : gaps.recorderOnly);
    }
    return gaps;
}

// Five minutes of the tone alone, a new timbre or frequency handed to it every 250 ms, as a
// class hears it while a teacher works the sliders: the gaps at the sink, the server's
// underruns, and how long each change took to be heard.
void LongRun(benchmark::State &state, ServerKind kind) {
    RecordedServer server(state, kind);
    if (!server.Started()) {
        return;
    }
    const auto length = std::chrono::seconds(state.range(0));
    const char *timbres[] = {"Savtak", "Sinustone", "Firkant", "Trekant", "AllWeights"};
    server.RecordTwice();
    Latencies latencies;
    Gaps gaps;
    int underruns = 0;
    for (auto _ : state) {
        PulseLiveTone tone;
        tone.Start(Timbre("Sinustone", 440), {});
        std::this_thread::sleep_for(500ms);
        std::mt19937 random(5);
        std::uint64_t changes = 0;
        const auto end = Clock::now() + length;
        while (Clock::now() < end) {
            const auto next = Clock::now() + 250ms;
            const LiveSettings settings = Timbre(timbres[random() % std::size(timbres)], 330 + random() % 220);
            if (!TimeOneChange(
                    state, tone, ++changes, [&] { tone.Change(settings); },
                    [] { std::this_thread::sleep_for(500us); }, latencies)) {
                return;
            }
            std::this_thread::sleep_until(next);
        }
        underruns = tone.Underruns();
        tone.Stop();
        tone.WaitUntilQuiet();
        std::this_thread::sleep_for(300ms);
        gaps = GapsIn(server.Recording(), server.SecondRecording());
    }
    state.counters["changes"] = static_cast<double>(latencies.ms.size());
    state.counters["median_ms"] = Percentile(latencies.ms, 0.5);
    state.counters["p95_ms"] = Percentile(latencies.ms, 0.95);
    state.counters["gaps"] = gaps.count;
    state.counters["recorder_gaps"] = gaps.recorderOnly;
    state.counters["longest_gap_ms"] = gaps.longestMs;
    state.counters["underruns"] = underruns;
}

void BM_FiveMinutesPulseAudio(benchmark::State &state) { LongRun(state, ServerKind::PulseAudio); }
void BM_FiveMinutesPipeWire(benchmark::State &state) { LongRun(state, ServerKind::PipeWire); }
BENCHMARK(BM_FiveMinutesPulseAudio)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FiveMinutesPipeWire)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond);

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
    const RecordedServer server(state, kind);
    if (!server.Started()) {
        return;
    }
    ui::Module() = ui::MainState{};
    ui::TForm1 form;
    if (!ShowWithLiveTone(state, form)) {
        return;
    }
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
