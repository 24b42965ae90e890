// The scene-flow fixtures: a bootstrap scene and three level scenes with their managers.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

// The scene-flow fixtures (tests/fixtures/state/flow): Boot with the DataManager, then three level
// scenes (GameScene, MarketScene, Island3), each with its GameManager, wallet, panels and debug
// panel on the object "/Level".
struct FlowGame {
    engine::World world{testing_support::TestSettings(ISLAND_FIXTURE_DIR "/state/flow")};
    engine::MemoryPrefsStore* store = nullptr;

    // Launches from Boot over a store holding `saved` as flushed values, into the saved level,
    // and runs that level's first frame.
    explicit FlowGame(engine::PrefsStore::Values saved = {}) {
        auto owned = std::make_unique<engine::MemoryPrefsStore>(world.log(), std::move(saved));
        store = owned.get();
        world.SetPrefs(std::move(owned));
        EXPECT_TRUE(world.scenes().LoadNow("Boot").empty());
        EXPECT_TRUE(RunUntilLoaded());
    }
    // Runs until the next scene is active and its first frame has run.
    bool RunUntilLoaded() {
        const int loads = world.scenes().loadCount();
        const bool loaded = testing_support::RunUntil(
            world, [&] { return world.scenes().loadCount() > loads; }, 600);
        world.AdvanceFrames(1);
        return loaded;
    }
    template <class T>
    T& Level() {
        return *world.Find("/Level")->GetComponent<T>();
    }
    bool Shown(const char* path) { return world.Find(path)->activeSelf(); }
    std::string Label(const char* path) {
        return world.Find(path)->GetComponent<engine::Text>()->text;
    }
};
