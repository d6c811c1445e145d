#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace stemning {

// The analysis works on a recording brought to a rate of at most this many samples a second,
// as it is read: the 14 harmonics of the highest note lie well below half of it, and the work
// and memory then follow the length of the sound, never the rate a file's header claims.
inline constexpr double HighestWorkingRate = 48000;

// How much sound is kept from where it begins (the silence before it is passed over), in
// seconds: far more than a note needs, and at the working rate 11.5 MB at most.
inline constexpr double KeptSeconds = 60;

// Where the sound begins: the first 10 ms whose RMS reaches this (-80 dB of full scale), the
// level below which the analysis hears no sound.
inline constexpr double SoundBeginsRms = 1e-4;

// Takes a recording's mono samples in order, at its own rate, and keeps them at the working
// rate: averaged in groups down to about four times that rate, then low-pass filtered and
// decimated, so that no sound above half the working rate folds down among the harmonics.
class WorkingRate {
public:
    explicit WorkingRate(double inputRate);

    double Rate() const { return outputRate_; }
    // False once all that is kept has been taken: the reader can stop.
    bool Take(std::span<const float> mono);
    bool Full() const { return full_; }
    // Whether sound went on past what was kept.
    bool CutShort() const { return cutShort_; }
    // Where the kept samples begin in the recording, in seconds.
    double StartSeconds() const { return outputRate_ > 0 ? double(keptFrom_) / outputRate_ : 0; }
    // The kept samples; empty when the recording never rose above silence.
    std::vector<float> Kept() &&;

private:
    void Filtered(float value);
    void Output(float value);

    double outputRate_ = 0;
    std::size_t groupSize_ = 1, decimation_ = 1;
    std::vector<float> taps_, history_; // the low-pass filter and its last inputs, twice over
    std::size_t historyAt_ = 0, sinceOutput_ = 0, delayToSkip_ = 0;
    double groupSum_ = 0;
    std::size_t groupCount_ = 0;
    std::size_t frameLength_ = 1, produced_ = 0, keptFrom_ = 0;
    std::vector<float> frame_, previousFrame_, kept_;
    bool begun_ = false, full_ = false, cutShort_ = false;
};

} // namespace stemning
