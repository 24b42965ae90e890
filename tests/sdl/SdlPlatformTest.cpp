// Tests of starting sound: the sound library's own complaints stay off the terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/log/Log.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

// Starting sound through ALSA prints nothing of ALSA's own: on a machine without a sound card the
// only word of it is the game's warning on its log (and with a card, there is nothing to say).
TEST(SdlPlatformTest, StartingSoundLeavesTheTerminalToTheGame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    engine::Log log;
    log.SetEchoToStderr(false);
    testing::internal::CaptureStderr();
    {
        std::string error;
        auto platform = engine::sdl::SdlPlatform::Start(error);
        ASSERT_TRUE(platform) << error;
        engine::sdl::SdlAudioBackend mixer(log);
        EXPECT_EQ(mixer.open(), log.lines().empty());
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(printed.find("ALSA"), std::string::npos) << printed;
}

}  // namespace
