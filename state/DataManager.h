// The game's one saved-state object: the player's progress read at launch and written back.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/clock/DateTime.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/prefs/PrefsKey.h"
#include "engine/scene/ClassInfo.h"

namespace engine {
class World;
}

// The game's one saved-state object. It lives in the bootstrap scene, survives every scene load,
// reads the saved values from the preferences store once at launch into its plain fields (the
// working copy other classes read and write), writes them back, and sends the player on to the
// level scene where play stopped.
//
// Contract:
// - The first DataManager created becomes `instance`, is kept across scene loads, loads the saved
//   values and makes the publisher's one set-up call. A later one (the bootstrap scene loaded
//   again) destroys its own object and touches nothing.
// - Only Save, SetLevelPassed, CollectReward, and GetRemainRewardTime / GetRemainFreeSpin when they
//   start their clock, flush the store; every other write is left to the store to make durable.
// - Clock values are the engine clock's local date-time, stored as DateTime text. A stored date
//   that is missing, empty or unreadable counts as "never started": the clock restarts at now.
//   Durations are signed whole seconds (negative once the 24 hours have run out).
// - The coin format and the UI hit test are class-wide and need no instance.
class DataManager : public engine::Behaviour {
    ENGINE_CLASS(DataManager);

public:
    static constexpr std::size_t kScoreNameCount = 57;

    // The working copy of the saved state; filled by LoadData, not authored.
    bool m_isSfxOff = false;
    bool m_isMusicOff = false;
    bool m_isVibrationOff = false;
    int buildLvIndex = 1;
    int currentLevel = 0;
    std::int64_t currentCoin = 0;
    int currentGem = 0;
    bool isDebug = false;
    // One-shot: the next level scene shows its light-dim panel.
    bool withLightDim = false;

    static inline engine::Ref<DataManager> instance;
    // Scratch values shared by the clock operations; each operation overwrites them before use.
    static inline engine::DateTime startDate;
    static inline engine::DateTime today;
    // Suffixes of the coin format by thousands exponent: "", k, M, B, T, aa..az, ba..bz.
    static const std::array<std::string_view, kScoreNameCount> ScoreNames;

    void LoadData();
    void Save();
    void SaveCoin(std::int64_t coin);
    std::int64_t GetLong();
    void SaveLastScene();

    void SetLevelPassed(int levelIndex);
    bool GetLevelPassed(int levelIndex);

    int GetCurrentRewardDay();
    int GetDaysPassed();
    std::chrono::seconds GetRemainRewardTime();
    std::chrono::seconds GetRemainFreeSpin();
    bool ShouldHaveDailyReward();
    void CollectReward();

    // Coin amounts as shown to the player: 999, 1k, 1.2k, 0.9M, 2.5B, 1.5aa ...
    static std::string CoinFormatting(std::int64_t Score);
    // The float form: below 10,000 a plain number ("#.##" in a pop-up, else the whole part).
    static std::string CoinFormatting(float Score, bool isPopUp);

    // The decimal separator of the coin format: the player's locale's (LC_NUMERIC of the
    // environment, read once), unless set here.
    static char DecimalSeparator();
    static void SetDecimalSeparator(char separator);

    // True when a UI element lies under the primary pointer, so a tap there must not reach the
    // world. World tap handlers pass their world(); the form without one asks the live
    // instance's world and is false when there is none.
    static bool IsPointerOverUIObject(engine::World& world);
    static bool IsPointerOverUIObject();

private:
    void OnCreate() override;
    void OnFirstFrame() override;

    void LoadLastLevel();
    // The date under `key`, or none when it is missing, empty or unreadable.
    std::optional<engine::DateTime> ReadDate(const engine::PrefsKey<std::string>& key);
    void WriteDate(const engine::PrefsKey<std::string>& key, const engine::DateTime& date);
    std::chrono::seconds RemainOfDay(const engine::PrefsKey<std::string>& key);
};
