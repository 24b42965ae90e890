// A world over the state fixtures whose store starts as an existing save.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/prefs/MemoryPrefsStore.h"
#include "state/DataManager.h"
#include "tests/support/TestWorld.h"

namespace state_test {

// A world over the state fixtures (Bootstrap, Level1, Level2) whose store starts with `saved` as
// flushed values, as a game launched on an existing save; `store()` tells flushed from unflushed.
class DataManagerFixture : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings(ISLAND_FIXTURE_DIR "/state")};

    void UseSave(engine::PrefsStore::Values saved) {
        auto owned = std::make_unique<engine::MemoryPrefsStore>(world.log(), std::move(saved));
        store_ = owned.get();
        world.SetPrefs(std::move(owned));
    }
    engine::MemoryPrefsStore& store() {
        if (!store_) UseSave({});
        return *store_;
    }
    DataManager& Create(const std::string& name = "DataManager") {
        store();
        return world.CreateObject(name).AddComponent<DataManager>();
    }

private:
    engine::MemoryPrefsStore* store_ = nullptr;
};

}  // namespace state_test
