#pragma once

#include "support/sound_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace stemning::testing {

// A test run once on each sound server that desktops run, PulseAudio and PipeWire, each a
// private one that this process plays to.
class OnEachServer : public ::testing::TestWithParam<ServerKind> {
protected:
    void SetUp() override {
        server_ = StartSoundServer(GetParam());
        ASSERT_TRUE(server_->Started()) << server_->Log();
        server_->UseInThisProcess();
    }

    std::unique_ptr<SoundServer> server_;
};

inline auto EachServer() { return ::testing::Values(ServerKind::PulseAudio, ServerKind::PipeWire); }

// Names each run after its server: ".../PulseAudio", ".../PipeWire".
inline std::string ServerOfTest(const ::testing::TestParamInfo<ServerKind> &info) { return ServerName(info.param); }

} // namespace stemning::testing
