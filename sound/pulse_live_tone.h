#pragma once

#include "live_tone.h"
#include "sound_player.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace stemning {

// The live tone through the PulseAudio (or PipeWire) server: a stream fed from the server's
// write callback on libpulse's threaded main loop, with the samples of a LiveSignal.
class PulseLiveTone : public LiveTone {
public:
    struct Limits {
        std::chrono::milliseconds connect{1000}; // to reach the server and open the stream
        std::chrono::milliseconds fadeOut{300};  // to hear the fade-out before the stream closes
        std::chrono::milliseconds stall{1000};   // the server's playback position standing still
    };

    explicit PulseLiveTone(ClientIdentity identity = {}, std::string title = "Lyt vedvarende til tonen");
    PulseLiveTone(ClientIdentity identity, std::string title, Limits limits);
    ~PulseLiveTone() override;

    void Start(const LiveSettings &settings, std::function<void()> lost) override;
    void Change(const LiveSettings &settings) override;
    void Stop() override;
    void WaitUntilQuiet() override;

    // For tests and measurements: the signal being played (nothing before Start), the sample
    // the listener hears now by the server's clock, and how often the server ran dry.
    const LiveSignal *Signal() const;
    std::optional<std::int64_t> HeardSample() const;
    int Underruns() const;

    class Connection;

private:
    ClientIdentity identity_;
    std::string title_;
    Limits limits_;
    std::unique_ptr<Connection> connection_;
    // Stopped tones, each closed on its own thread once its fade has been heard.
    std::vector<std::future<void>> closing_;
};

} // namespace stemning
