// A five-minute recording read and analysed: what "stemning --analyse" does with a long file.
// The bar is two seconds.
#include "note_analysis.h"
#include "read_recording.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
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

void BM_AnalyseFiveMinuteRecording(benchmark::State &state) {
    // mkdtemp writes the folder's name over the X's, so this must be a writable array.
    char name[] = "/tmp/stemning-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(name);
    const std::string path = FiveMinuteRecording(folder).string();
    for (auto _ : state) {
        const stemning::recording::Recording recording = stemning::recording::ReadRecording(path);
        const stemning::NoteAnalysis found = stemning::AnalyseNote(recording.samples, recording.rate);
        benchmark::DoNotOptimize(found);
        // An analysis that gave up early would look fast, so it counts as an error.
        if (!found.steady) {
            state.SkipWithError("no steady tone found");
        }
    }
    state.counters["seconds_bar"] = 2.0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AnalyseFiveMinuteRecording)->Unit(benchmark::kMillisecond)->Iterations(3);


} // namespace

BENCHMARK_MAIN();
