#pragma once

#include "live_tone.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stemning::testing {

// Keeps what the window asks of the live tone instead of playing it. `log` lists the calls in
// order ("start", "change", "stop"), shared with a capturing player if the test wants both.
class CapturingLiveTone : public LiveTone {
public:
    explicit CapturingLiveTone(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}

    void Start(const LiveSettings &settings, std::function<void()> lost) override {
        log_->push_back("start");
        settings_.push_back(settings);
        lost_ = std::move(lost);
        playing_ = true;
    }
    void Change(const LiveSettings &settings) override {
        log_->push_back("change");
        settings_.push_back(settings);
    }
    void Stop() override {
        log_->push_back("stop");
        playing_ = false;
    }

    bool Playing() const { return playing_; }
    // The settings it was started with or last changed to.
    const LiveSettings &Latest() const { return settings_.back(); }
    std::size_t SettingsHanded() const { return settings_.size(); }
    // As the sound server's thread reports a loss.
    void LoseServer() const { lost_(); }

private:
    std::shared_ptr<std::vector<std::string>> log_;
    std::vector<LiveSettings> settings_;
    std::function<void()> lost_;
    bool playing_ = false;
};

} // namespace stemning::testing
