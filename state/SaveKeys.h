// The game's own keys in the preferences store, named once for every class that uses them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/PrefsKey.h"

// Every key the game saves, declared once with its type, the value it reads as when nothing is
// saved, and who writes it. Callers read and write through these declarations, so no call site
// names a default of its own; the list of the game's own keys, `island check`'s rule against a
// level reusing one, and the save import's types all come from kTable. Names, types and defaults
// are what players' saves and the scenes' data hold: change none of them.
namespace save_keys {

// How a key's name is made.
enum class Form {
    Fixed,      // one key, named here
    Retired,    // a fixed key the game no longer writes: deleted, never read, and still reserved
    Numbered,   // the name here followed by a number in decimal ("passedlevel3")
    PerObject,  // the text of a scene object's field, chosen by the level's author; the name here
                // is that field ("ProductionPoint.keystring")
};

// One row of the table. A retired key has no type and no fallback.
struct Entry {
    using Fallback = std::variant<std::monostate, std::int32_t, float, std::string_view>;

    Form form;
    std::string_view name;
    std::optional<engine::PrefsType> type;
    Fallback fallback;
    std::string_view writers;

    // Whether `key` is this entry's key; a per-object entry names none of its own.
    bool Names(std::string_view key) const;
    bool operator==(const Entry&) const = default;
};

// A key with one name.
template <typename T>
class Fixed : public engine::PrefsKey<T> {
public:
    constexpr Fixed(std::string_view name, typename engine::PrefsKey<T>::Given fallback,
                    std::string_view writers)
        : engine::PrefsKey<T>(name, fallback), writers_(writers) {}

    constexpr Entry entry() const {
        return {Form::Fixed, this->name(), this->type, this->fallback(), writers_};
    }

private:
    std::string_view writers_;
};

// A key the game only deletes.
class Retired {
public:
    constexpr Retired(std::string_view name, std::string_view writers)
        : name_(name), writers_(writers) {}

    void Delete(engine::PrefsStore& prefs) const { prefs.DeleteKey(name_); }
    constexpr Entry entry() const {
        return {Form::Retired, name_, std::nullopt, std::monostate{}, writers_};
    }

private:
    std::string_view name_;
    std::string_view writers_;
};

// One key per number: For(3) is the key of number 3.
template <typename T>
class Numbered {
public:
    using Given = typename engine::PrefsKey<T>::Given;

    constexpr Numbered(std::string_view prefix, Given fallback, std::string_view writers)
        : prefix_(prefix), fallback_(fallback), writers_(writers) {}

    engine::PrefsKey<T, std::string> For(int number) const {
        return {std::string(prefix_) + std::to_string(number), fallback_};
    }
    constexpr Entry entry() const {
        return {Form::Numbered, prefix_, engine::PrefsKey<T>::type, fallback_, writers_};
    }

private:
    std::string_view prefix_;
    Given fallback_;
    std::string_view writers_;
};

// One key per scene object of a kind, named by the object's authored field: For(keystring) is the
// key of that object. The key views the field, which outlives every read and write it makes.
template <typename T>
class PerObject {
public:
    using Given = typename engine::PrefsKey<T>::Given;

    constexpr PerObject(std::string_view field, Given fallback, std::string_view writers)
        : field_(field), fallback_(fallback), writers_(writers) {}

    engine::PrefsKey<T> For(const std::string& authored) const { return {authored, fallback_}; }
    void For(const std::string&& authored) const = delete;
    constexpr std::string_view field() const { return field_; }
    constexpr Entry entry() const {
        return {Form::PerObject, field_, engine::PrefsKey<T>::type, fallback_, writers_};
    }

private:
    std::string_view field_;
    Given fallback_;
    std::string_view writers_;
};

// The settings switches hold 1 for off, 0 for on.
inline constexpr Fixed<std::int32_t> kSfx{"sfx", 0, "DataManager.Save, ToggleButton.Save"};
inline constexpr Fixed<std::int32_t> kMusic{"music", 0, "DataManager.Save, ToggleButton.Save"};
inline constexpr Fixed<std::int32_t> kVibration{"Vibration", 0,
                                                "DataManager.Save, ToggleButton.Save"};
// The balance as signed decimal text, so it keeps all 64 bits.
inline constexpr Fixed<std::string> kCurrentCoin{
    "currentCoin", "0", "DataManager.Save, DataManager.SaveCoin, MoneyManager.AddCoin"};
inline constexpr Fixed<std::int32_t> kCurrentGem{"currentGem", 0,
                                                 "DataManager.Save, MoneyManager.AddGem"};
inline constexpr Fixed<std::int32_t> kBuildLvIndex{"buildLvIndex", 1, "DataManager.SaveLastScene"};
// 1 once the level of that build index is passed.
inline constexpr Numbered<std::int32_t> kPassedLevel{"passedlevel", 0,
                                                     "DataManager.SetLevelPassed"};
inline constexpr Fixed<std::int32_t> kCollectedDay{"collectedDay", 0, "DataManager.CollectReward"};
// Date-time texts; empty counts as never started.
inline constexpr Fixed<std::string> kDateInitialized{
    "DateInitialized", "",
    "DataManager.GetDaysPassed, DataManager.GetRemainRewardTime, DataManager.CollectReward"};
inline constexpr Fixed<std::string> kFreeSpinDate{"freespinDateKey", "",
                                                  "DataManager.GetRemainFreeSpin"};
inline constexpr Fixed<std::int32_t> kMainUpgradeTutorial{
    "mainupgradeTutorial", 0,
    "MainUpgradePanel.ShowMainUpgradeMenu, NextLevelPanel.NextBuildIndex"};
inline constexpr Fixed<std::int32_t> kNextLevelTutorial{
    "nextlevelTutorial", 0, "NextLevelPanel.OnPPUpgrade, NextLevelPanel.NextBuildIndex"};
inline constexpr Fixed<float> kGameSpeed{"gameSpeed", 1.0f,
                                         "DebugControl.SpeedUp, DebugControl.SpeedDown"};
inline constexpr Retired kCurrentMoney{"currentMoney",
                                       "nothing; DebugControl.BtnResetLv deletes it"};
// 1 once the station is bought.
inline constexpr PerObject<std::int32_t> kStationBought{"ProductionPoint.keystring", 0,
                                                        "ProductionPoint.SetUnlocked"};
// GPPStatus: 0 locked, 1 unlocked (crate showing), 2 ready.
inline constexpr PerObject<std::int32_t> kSlotStatus{
    "GetProductPoint.keystring", 0, "GetProductPoint.SetUnlocked, GetProductPoint.SetReady"};
// GPPStatus: 0 none, 1 crate showing, 2 worker hired.
inline constexpr PerObject<std::int32_t> kCrateStatus{
    "UnlockWorkerBox.keystring", 0, "UnlockWorkerBox.SetUnlocked, UnlockWorkerBox.BoxTapped"};
// 1 once the island upgrade is bought.
inline constexpr PerObject<std::int32_t> kIslandUpgradeBought{"MainUpgradeContent.keystring", 0,
                                                              "MainUpgradeContent.UpgradePressed"};
// The station's level, from 1.
inline constexpr PerObject<std::int32_t> kStationLevel{"ProductionUpgrade.lvKey", 1,
                                                       "ProductionUpgrade.UpgradePressed"};

inline constexpr std::array kTable{
    kSfx.entry(),
    kMusic.entry(),
    kVibration.entry(),
    kCurrentCoin.entry(),
    kCurrentGem.entry(),
    kBuildLvIndex.entry(),
    kPassedLevel.entry(),
    kCollectedDay.entry(),
    kDateInitialized.entry(),
    kFreeSpinDate.entry(),
    kMainUpgradeTutorial.entry(),
    kNextLevelTutorial.entry(),
    kGameSpeed.entry(),
    kCurrentMoney.entry(),
    kStationBought.entry(),
    kSlotStatus.entry(),
    kCrateStatus.entry(),
    kIslandUpgradeBought.entry(),
    kStationLevel.entry(),
};

constexpr bool HasOneName(const Entry& entry) {
    return entry.form == Form::Fixed || entry.form == Form::Retired;
}

// The names of the keys that have one, for tools that tell the game's own keys from a level's.
inline constexpr auto kFixedKeys = [] {
    std::array<std::string_view, std::ranges::count_if(kTable, HasOneName)> names{};
    auto next = names.begin();
    for (const Entry& entry : kTable)
        if (HasOneName(entry)) *next++ = entry.name;
    return names;
}();

// The entry whose key `key` is, if it is one of the game's own (fixed, retired or numbered); a
// level's per-object keys are none of them.
const Entry* OwnEntry(std::string_view key);

}  // namespace save_keys
