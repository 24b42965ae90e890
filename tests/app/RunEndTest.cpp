// How a run ends early: a stop signal ends it with the save flushed; a level that failed to load
// ends it with exit code 2 and nothing more written.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "app/RunEnd.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"

namespace {

struct SavedWorld {
    SavedWorld() {
        world.log().SetEchoToStderr(false);
        auto owned = std::make_unique<engine::MemoryPrefsStore>(world.log());
        store = owned.get();
        world.SetPrefs(std::move(owned));
        world.prefs().SetInt("coins", 120);
    }
    engine::World world;
    engine::MemoryPrefsStore* store = nullptr;
};

TEST(RunEndTest, SigintAndSigtermStopTheRunAndTheSaveIsFlushed) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        SavedWorld run;
        RunEnd end(run.world);
        EXPECT_FALSE(end.Due());
        std::raise(signal);
        EXPECT_TRUE(end.Due());
        EXPECT_TRUE(run.world.stopRequested());
        EXPECT_EQ(end.Finish(), 0);
        EXPECT_EQ(run.store->stored().at("coins"), engine::PrefsStore::Value(120));
    }
}

TEST(RunEndTest, AFailedLevelLoadEndsTheRunWithExitCode2AndWritesNothing) {
    SavedWorld run;
    RunEnd end(run.world);
    run.world.scenes().LoadScene(7);
    run.world.Advance(3);  // past the autosave's two seconds
    EXPECT_TRUE(end.Due());
    testing::internal::CaptureStderr();
    EXPECT_EQ(end.Finish(), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no scene has build index 7"), std::string::npos) << err;
    EXPECT_TRUE(run.store->stored().empty());
}

}  // namespace
