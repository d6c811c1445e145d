#include "working_rate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stemning {
namespace {

constexpr std::size_t TapsPerStep = 32; // the filter's length for each step of decimation

// A low-pass filter with its edge at 0.45 of the output rate, for decimation by `step`: a
// windowed sinc (Blackman), normalised to a gain of one.
std::vector<float> LowPass(std::size_t step) {
    const std::size_t length = TapsPerStep * step + 1;
    const double cutoff = 0.45 / double(step); // cycles a sample at the filter's input rate
    std::vector<double> taps(length);
    double sum = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = double(i) - double(length - 1) / 2;
        const double sinc = t == 0 ? 2 * cutoff : std::sin(2 * std::numbers::pi * cutoff * t) / (std::numbers::pi * t);
        const double w = 2 * std::numbers::pi * double(i) / double(length - 1);
        taps[i] = sinc * (0.42 - 0.5 * std::cos(w) + 0.08 * std::cos(2 * w));
        sum += taps[i];
    }
    std::vector<float> out(length);
    std::transform(taps.begin(), taps.end(), out.begin(), [sum](double v) { return float(v / sum); });
    return out;
}

} // namespace

WorkingRate::WorkingRate(double inputRate) {
    if (!(inputRate > 0)) {
        full_ = true;
        return;
    }
    if (inputRate > HighestWorkingRate) {
        const auto factor = std::size_t(std::ceil(inputRate / HighestWorkingRate));
        groupSize_ = std::max<std::size_t>(1, factor / 4);
        decimation_ = std::size_t(std::ceil(inputRate / double(groupSize_) / HighestWorkingRate));
        taps_ = LowPass(decimation_);
        history_.assign(2 * taps_.size(), 0.0F);
        // An output at every step-th input from the first, less the filter's delay of half its
        // length: the kept samples keep the recording's own time, and so its phases.
        sinceOutput_ = decimation_ - 1;
        delayToSkip_ = TapsPerStep / 2;
    }
    outputRate_ = inputRate / double(groupSize_ * decimation_);
    frameLength_ = std::max<std::size_t>(1, std::size_t(outputRate_ / 100));
}

bool WorkingRate::Take(std::span<const float> mono) {
    for (float v : mono) {
        if (full_) {
            cutShort_ = cutShort_ || v != 0;
            continue;
        }
        groupSum_ += v;
        if (++groupCount_ == groupSize_) {
            Filtered(float(groupSum_ / double(groupSize_)));
            groupSum_ = 0;
            groupCount_ = 0;
        }
    }
    return !full_;
}

void WorkingRate::Filtered(float value) {
    if (taps_.empty()) {
        Output(value);
        return;
    }
    // The history is kept twice over, so that the newest taps_.size() inputs always lie in
    // one run of it.
    const std::size_t n = taps_.size();
    history_[historyAt_] = history_[historyAt_ + n] = value;
    historyAt_ = (historyAt_ + 1) % n;
    if (++sinceOutput_ < decimation_) {
        return;
    }
    sinceOutput_ = 0;
    if (delayToSkip_ > 0) {
        --delayToSkip_;
        return;
    }
    const float *oldest = history_.data() + historyAt_;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += double(taps_[i]) * oldest[i];
    }
    Output(float(sum));
}

void WorkingRate::Output(float value) {
    ++produced_;
    if (begun_) {
        kept_.push_back(value);
        full_ = double(kept_.size()) >= KeptSeconds * outputRate_;
        return;
    }
    // Before the sound begins, only the last two frames are held: the one that begins it is
    // kept with the one before.
    frame_.push_back(value);
    if (frame_.size() < frameLength_) {
        return;
    }
    double sum = 0;
    for (float f : frame_) {
        sum += double(f) * f;
    }
    if (std::sqrt(sum / double(frame_.size())) >= SoundBeginsRms) {
        begun_ = true;
        kept_ = previousFrame_;
        kept_.insert(kept_.end(), frame_.begin(), frame_.end());
        keptFrom_ = produced_ - kept_.size();
    }
    previousFrame_.swap(frame_);
    frame_.clear();
}

std::vector<float> WorkingRate::Kept() && { return std::move(kept_); }

} // namespace stemning
