// The game's own keys in the preferences store, named once for every class that uses them.
#pragma once

#include <array>
#include <string_view>

// The game's own keys in the preferences store, named once for every class that reads, writes or
// deletes them (the per-object keys are authored fields of their objects).
namespace save_keys {

inline constexpr std::string_view kSfx = "sfx";
inline constexpr std::string_view kMusic = "music";
inline constexpr std::string_view kVibration = "Vibration";
inline constexpr std::string_view kCurrentCoin = "currentCoin";
inline constexpr std::string_view kCurrentGem = "currentGem";
inline constexpr std::string_view kBuildLvIndex = "buildLvIndex";
inline constexpr std::string_view kPassedLevelPrefix = "passedlevel";
inline constexpr std::string_view kCollectedDay = "collectedDay";
inline constexpr std::string_view kDateInitialized = "DateInitialized";
inline constexpr std::string_view kFreeSpinDate = "freespinDateKey";
inline constexpr std::string_view kMainUpgradeTutorial = "mainupgradeTutorial";
inline constexpr std::string_view kNextLevelTutorial = "nextlevelTutorial";
inline constexpr std::string_view kGameSpeed = "gameSpeed";
inline constexpr std::string_view kCurrentMoney = "currentMoney";  // never written; the debug reset deletes it

// Every key above but the prefix, for tools that tell the game's own keys from a level's.
inline constexpr std::array kFixedKeys{kSfx,          kMusic,        kVibration,       kCurrentCoin,
                                       kCurrentGem,   kBuildLvIndex, kCollectedDay,    kDateInitialized,
                                       kFreeSpinDate, kGameSpeed,    kCurrentMoney,    kMainUpgradeTutorial,
                                       kNextLevelTutorial};

}  // namespace save_keys
