// Recordings read and analysed as "stemning --analyse" and the window do: a five-minute file,
// a 10 s note at 44.1 and at 384 kHz, and a crafted header that claims 20 MHz. The bars are two
// seconds for the long file and three for the others, whatever the rate.
#include "note_analysis.h"
#include "read_recording.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <numbers>
#include <vector>

namespace {

// A 44.1 kHz stereo 16-bit WAV of five minutes of a tone with upper harmonics, in `folder`.
std::filesystem::path FiveMinuteRecording(const std::filesystem::path &folder) {
    {
        const std::filesystem::path file = folder / "five-minutes.wav";
        // To write, libsndfile needs only the rate, the channels and the format from this; the
        // other fields stay zero.
        SF_INFO info{0, 44100, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0};
        SNDFILE *out = sf_open(file.c_str(), SFM_WRITE, &info);
        // One second of interleaved stereo, used again for each of the 300 seconds.
        std::vector<float> block(2 * 44100);
        for (int second = 0; second < 300; ++second) {
            for (int i = 0; i < 44100; ++i) {
                // The phase counts from the start of the file, not of the block, so the tone has
                // no jump between seconds. The largest index, 13,229,999, fits in an int.
                const double x = 2 * std::numbers::pi * 196.2 * (second * 44100 + i) / 44100;
                // The amplitudes add up to 0.6, so no sample is clipped.
                const float v = float(0.3 * std::sin(x) + 0.2 * std::cos(2 * x) - 0.1 * std::sin(5 * x));
                block[std::size_t(2 * i)] = block[std::size_t(2 * i + 1)] = v;
            }
            sf_writef_float(out, block.data(), 44100);
        }
        sf_close(out);
        return file;
    }
}



// A 10 s mono note at `rate`, 24-bit, in `folder`.
std::filesystem::path TenSecondNote(const std::filesystem::path &folder, int rate) {
    const std::filesystem::path file = folder / ("note-" + std::to_string(rate) + ".wav");
    SF_INFO info{0, rate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 0, 0};
    SNDFILE *out = sf_open(file.c_str(), SFM_WRITE, &info);
    std::vector<float> second(static_cast<std::size_t>(rate));
    for (int s = 0; s < 10; ++s) {
        for (int i = 0; i < rate; ++i) {
            const double x = 2 * std::numbers::pi * 261.63 * (double(s) * rate + i) / rate;
            second[std::size_t(i)] = float(0.3 * std::sin(x) + 0.15 * std::sin(3 * x) + 0.05 * std::cos(7 * x));
        }
        sf_writef_float(out, second.data(), rate);
    }
    sf_close(out);
    return file;
}

// 3.2 MB of 16-bit samples under a header that claims 20 MHz.
std::filesystem::path CraftedHeader(const std::filesystem::path &folder) {
    const std::filesystem::path file = folder / "crafted.wav";
    SF_INFO info{0, 20'000'000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0};
    SNDFILE *out = sf_open(file.c_str(), SFM_WRITE, &info);
    std::vector<float> samples(1'600'000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = float(0.3 * std::sin(2 * std::numbers::pi * 440 * double(i) / 20e6));
    }
    sf_writef_float(out, samples.data(), sf_count_t(samples.size()));
    sf_close(out);
    return file;
}

// Reads and analyses the file `make` writes in a folder of its own; `bar` is in seconds.
void AnalyseFile(benchmark::State &state, const std::function<std::filesystem::path(const std::filesystem::path &)> &make,
                 double bar) {
    char name[] = "/tmp/stemning-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(name);
    const std::string path = make(folder).string();
    for (auto _ : state) {
        const stemning::recording::Recording recording = stemning::recording::ReadRecording(path);
        const stemning::NoteAnalysis found = stemning::AnalyseNote(recording.samples, recording.rate);
        benchmark::DoNotOptimize(found);
        if (!recording.error.empty() || !found.steady) {
            state.SkipWithError("no steady tone found");
        }
    }
    state.counters["seconds_bar"] = bar;
    std::filesystem::remove_all(folder);
}

void BM_AnalyseFiveMinuteRecording(benchmark::State &state) { AnalyseFile(state, FiveMinuteRecording, 2); }
void BM_AnalyseTenSecondNoteAt44100(benchmark::State &state) {
    AnalyseFile(state, [](const auto &folder) { return TenSecondNote(folder, 44100); }, 3);
}
void BM_AnalyseTenSecondNoteAt384000(benchmark::State &state) {
    AnalyseFile(state, [](const auto &folder) { return TenSecondNote(folder, 384000); }, 3);
}
void BM_AnalyseCraftedTwentyMegahertzHeader(benchmark::State &state) { AnalyseFile(state, CraftedHeader, 3); }
BENCHMARK(BM_AnalyseFiveMinuteRecording)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AnalyseTenSecondNoteAt44100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AnalyseTenSecondNoteAt384000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AnalyseCraftedTwentyMegahertzHeader)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
