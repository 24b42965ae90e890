// The player's saved progress read and written, and coin amounts in the player's own number format.
#include "state/DataManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <locale>
#include <stdexcept>
#include <system_error>
#include <variant>

#include "engine/platform/Publisher.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/world/World.h"
#include "state/SaveKeys.h"

namespace {

// Moves the player's progress between the preferences store and plain fields, runs the reward and
// free spin clocks, and turns coin amounts into short text. OnCreate settles which object is the
// instance and loads the fields, and OnFirstFrame then uses the loaded index to open a level
// scene. Both clocks work alike: ReadDate gives the stored start, now takes its place when there
// is none, and elapsed seconds are counted from it. The coin formats share one suffix loop and one
// decimal separator.
constexpr int kMaxDailyRewards = 5;
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

char EnvironmentDecimalSeparator() {
    // The app never calls setlocale, so the C library stays on "C"; the environment's own
    // LC_NUMERIC is what the player chose. A name the system does not know falls back to '.'.
    try {
        return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    } catch (const std::runtime_error&) {
        return '.';
    }
}

std::optional<char>& ChosenDecimalSeparator() {
    // Built on the first call, so a separator set while another file's statics are being
    // initialised is not reset later.
    static std::optional<char> chosen;
    return chosen;
}

// Fixed-point text with `decimals` decimals, the player's decimal separator in place of '.'.
std::string FixedText(double value, int decimals) {
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating zero, so the string is cut at the end it returns; a number
    // too long for the buffer becomes "0".
    std::string text = ec == std::errc{} ? std::string(buffer, end) : std::string("0");
    // to_chars writes '.' in any locale, so this replacement finds the one separator there is.
    std::replace(text.begin(), text.end(), '.', DataManager::DecimalSeparator());
    return text;
}

// Thousands steps of one decimal each, dropping digits; the next suffix starts at 900.
std::string WithSuffix(float value) {
    std::size_t suffix = 0;
    // The table's last entry bounds the loop; no finite value gets near it.
    while (suffix + 1 < DataManager::kScoreNameCount && value >= 900.0f) {
        // Each step divides by 1000 and cuts to one decimal. 1234 gives floor(12.34) / 10 = 1.2,
        // shown as "1.2k". 950000 gives 950 first, which is still at least 900, so a second step
        // makes it 0.9, shown as "0.9M".
        value = std::floor(value / 100.0f) / 10.0f;
        ++suffix;
    }
    // A whole value is shown without its decimal, so 1000 reads "1k" and not "1.0k".
    const bool whole = value == std::floor(value);
    return FixedText(value, whole ? 0 : 1) + std::string(DataManager::ScoreNames[suffix]);
}

// "#.##": up to two decimals, rounded half away from zero, no trailing zeros, no leading zero.
std::string UpToTwoDecimals(float value) {
    const double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    // An amount that rounds to zero, such as 0.004, gives an empty text, so the digits below are
    // never all zeros.
    if (rounded == 0.0) return "";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(rounded),
                                         std::chars_format::fixed, 2);
    // The sign is left out until the return, so the trimming below works the same for negative
    // amounts. 0.5 goes from "0.50" to "0.5" to ".5", and -0.5 ends as "-.5".
    std::string text(buffer, ec == std::errc{} ? end : buffer);
    while (!text.empty() && text.back() == '0') text.pop_back();
    // The zero trimming stops at the point, which keeps the zeros of whole numbers: "100.00"
    // becomes "100." and then "100".
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text.starts_with("0")) text.erase(0, 1);
    std::replace(text.begin(), text.end(), '.', DataManager::DecimalSeparator());
    return rounded < 0 ? "-" + text : text;
}

}  // namespace

const std::array<std::string_view, DataManager::kScoreNameCount> DataManager::ScoreNames = {
    "",   "k",  "M",  "B",  "T",  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj",
    "ak", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay",
    "az", "ba", "bb", "bc", "bd", "be", "bf", "bg", "bh", "bi", "bj", "bk", "bl", "bm", "bn",
    "bo", "bp", "bq", "br", "bs", "bt", "bu", "bv", "bw", "bx", "by", "bz"};

ENGINE_REFLECT(DataManager) {
    // Its create hook must run before any other's: the sound manager reads it in its own.
    r.ExecutionOrder(-1000);
}

void DataManager::OnCreate() {
    if (!instance) {
        world().DontDestroyOnLoad(gameObject());
        instance = this;
        LoadData();
        engine::Publisher::Initialize();
        return;
    }
    // Reached with an instance already in place; the comparison keeps the instance from destroying
    // itself.
    if (instance.get() != this) world().Destroy(gameObject());
}

void DataManager::OnFirstFrame() {
    // Only the instance has loaded the saved index; a duplicate still holds the default 1 and must
    // not choose a level.
    if (instance.get() == this) LoadLastLevel();
}

void DataManager::LoadLastLevel() {
    engine::SceneManager& scenes = world().scenes();
    // Only the bootstrap scene, build index 0, sends the player on; a launch straight into a level
    // scene stays there.
    if (scenes.activeSceneBuildIndex() != 0) return;
    // The bootstrap scene is not a level: four scenes in the build make levels 1 to 3.
    const int levelCount = scenes.sceneCountInBuildSettings() - 1;
    if (levelCount < 1) {
        world().log().Error(
            "DataManager: the build list has no level scene after the bootstrap scene");
        return;
    }
    if (buildLvIndex < 1 || buildLvIndex > levelCount) {
        // The saved key stays as it is; only this launch starts from the first level.
        world().log().Warning("DataManager: the saved \"" +
                              std::string(save_keys::kBuildLvIndex.name()) + "\" " +
                              std::to_string(buildLvIndex) + " names no level scene (1 to " +
                              std::to_string(levelCount) + "); starting at level 1");
        buildLvIndex = 1;
    }
    scenes.LoadScene(buildLvIndex);
}

void DataManager::LoadData() {
    engine::PrefsStore& prefs = world().prefs();
    // The stored switches mean "off": 1 silences, and any other number leaves the sound, music or
    // vibration on.
    m_isSfxOff = save_keys::kSfx.Read(prefs) == 1;
    m_isMusicOff = save_keys::kMusic.Read(prefs) == 1;
    m_isVibrationOff = save_keys::kVibration.Read(prefs) == 1;
    currentCoin = GetLong();
    currentGem = save_keys::kCurrentGem.Read(prefs);
    buildLvIndex = save_keys::kBuildLvIndex.Read(prefs);
}

// buildLvIndex is not written here; SaveLastScene stores it.
void DataManager::Save() {
    engine::PrefsStore& prefs = world().prefs();
    save_keys::kSfx.Write(prefs, m_isSfxOff ? 1 : 0);
    save_keys::kMusic.Write(prefs, m_isMusicOff ? 1 : 0);
    save_keys::kVibration.Write(prefs, m_isVibrationOff ? 1 : 0);
    save_keys::kCurrentCoin.Write(prefs, std::to_string(currentCoin));
    save_keys::kCurrentGem.Write(prefs, currentGem);
    world().FlushPrefs();
}

void DataManager::SaveCoin(std::int64_t coin) {
    // The field changes together with the store, otherwise a later Save would write the older
    // balance back.
    currentCoin = coin;
    save_keys::kCurrentCoin.Write(world().prefs(), std::to_string(coin));
}

std::int64_t DataManager::GetLong() {
    const engine::PrefsStore::Values& saved = world().prefs().values();
    // Looks at the raw stored value, so a balance that was never saved reads as 0 quietly, while
    // one of the wrong type or with bad text is reported.
    const auto found = saved.find(save_keys::kCurrentCoin.name());
    if (found == saved.end()) return 0;
    const std::string* text = std::get_if<std::string>(&found->second);
    std::int64_t coin = 0;
    if (text) {
        const char* last = text->data() + text->size();
        const auto [end, ec] = std::from_chars(text->data(), last, coin);
        // The whole text must be one number in range: "1200" gives 1200, while "12a" stops before
        // the end and an overflowing number sets ec, so both fall through to the warning.
        if (!text->empty() && ec == std::errc{} && end == last) return coin;
    }
    world().log().Warning(
        "DataManager: the saved \"" + std::string(save_keys::kCurrentCoin.name()) + "\" " +
        (text ? "\"" + *text + "\" is not a whole number" : std::string("is not a text")) +
        "; reading the coin balance as 0");
    return 0;
}

void DataManager::SaveLastScene() { save_keys::kBuildLvIndex.Write(world().prefs(), buildLvIndex); }

void DataManager::SetLevelPassed(int levelIndex) {
    save_keys::kPassedLevel.For(levelIndex).Write(world().prefs(), 1);
    world().FlushPrefs();
}

bool DataManager::GetLevelPassed(int levelIndex) {
    const auto key = save_keys::kPassedLevel.For(levelIndex);
    return key.IsSaved(world().prefs()) && key.Read(world().prefs()) == 1;
}

int DataManager::GetCurrentRewardDay() { return save_keys::kCollectedDay.Read(world().prefs()); }

int DataManager::GetDaysPassed() {
    today = world().clock().Now();
    std::optional<engine::DateTime> stored = ReadDate(save_keys::kDateInitialized);
    if (!stored) {
        WriteDate(save_keys::kDateInitialized, today);
        stored = today;
    }
    startDate = *stored;
    // Counts full 24-hour periods since the stored moment, not calendar dates: after 47 hours,
    // 169200 / 86400 gives 1.
    return static_cast<int>(engine::DateTime::SecondsBetween(startDate, today) / kSecondsPerDay);
}

std::chrono::seconds DataManager::GetRemainRewardTime() {
    return RemainOfDay(save_keys::kDateInitialized);
}

std::chrono::seconds DataManager::GetRemainFreeSpin() {
    return RemainOfDay(save_keys::kFreeSpinDate);
}

bool DataManager::ShouldHaveDailyReward() {
    const int collected = save_keys::kCollectedDay.Read(world().prefs());
    if (collected >= kMaxDailyRewards) return false;
    // The first reward is due at once, and so is one with no stored date; neither case starts the
    // clock.
    if (collected == 0 || !save_keys::kDateInitialized.IsSaved(world().prefs())) return true;
    // A stored date that can't be read restarts the clock inside GetDaysPassed, so the answer is
    // then false until 24 hours have gone by.
    return GetDaysPassed() > 0;
}

void DataManager::CollectReward() {
    // The wait for the next reward runs from the moment of collecting, not from midnight.
    WriteDate(save_keys::kDateInitialized, world().clock().Now());
    const int collected = save_keys::kCollectedDay.Read(world().prefs());
    // The count stays at INT_MAX once there, since adding 1 would overflow a signed int.
    save_keys::kCollectedDay.Write(world().prefs(),
                                   collected == INT_MAX ? collected : collected + 1);
    world().FlushPrefs();
}

std::chrono::seconds DataManager::RemainOfDay(const engine::PrefsKey<std::string>& key) {
    const engine::DateTime now = world().clock().Now();
    std::optional<engine::DateTime> stored = ReadDate(key);
    if (!stored) {
        WriteDate(key, now);
        world().FlushPrefs();
        stored = now;
    }
    startDate = *stored;
    // A clock started just now gives 86400 seconds; 25 hours after the start it gives 86400 -
    // 90000 = -3600.
    return std::chrono::seconds(kSecondsPerDay - engine::DateTime::SecondsBetween(startDate, now));
}

std::optional<engine::DateTime> DataManager::ReadDate(const engine::PrefsKey<std::string>& key) {
    const std::string text = key.Read(world().prefs());
    // An empty text means the clock never started and is not worth a warning; text that fails to
    // parse gets one. Callers see no date in both cases.
    if (text.empty()) return std::nullopt;
    std::optional<engine::DateTime> date = engine::DateTime::FromText(text);
    if (!date)
        world().log().Warning("DataManager: the saved \"" + std::string(key.name()) + "\" \"" +
                              text + "\" is not a date; its clock restarts now");
    return date;
}

void DataManager::WriteDate(const engine::PrefsKey<std::string>& key,
                            const engine::DateTime& date) {
    startDate = date;
    key.Write(world().prefs(), date.ToText());
}

std::string DataManager::CoinFormatting(std::int64_t Score) {
    // Negative amounts also take this branch and are written in full, without a suffix.
    if (Score <= 999) return std::to_string(Score);
    return WithSuffix(static_cast<float>(Score));
}

std::string DataManager::CoinFormatting(float Score, bool isPopUp) {
    // No amount is ever NaN or infinite; should one come, it shows as nothing earned.
    if (!std::isfinite(Score)) return "0";
    // Suffixes start later here than in the integer form: 9999 stays plain and 10000 becomes
    // "10k".
    if (Score >= 10000.0f) return WithSuffix(Score);
    if (isPopUp) return UpToTwoDecimals(Score);
    // Converting a float outside the int32 range is undefined, so very negative amounts are
    // clamped first; the upper side is already below 10000. The cast then drops the fraction: 2.9
    // shows as "2".
    const double clamped = std::max(static_cast<double>(Score), static_cast<double>(INT32_MIN));
    return std::to_string(static_cast<std::int32_t>(clamped));
}

char DataManager::DecimalSeparator() {
    static const char environment = EnvironmentDecimalSeparator();
    // The override is looked up on each call, so SetDecimalSeparator takes effect even after the
    // environment's separator has been read.
    return ChosenDecimalSeparator().value_or(environment);
}

void DataManager::SetDecimalSeparator(char separator) { ChosenDecimalSeparator() = separator; }

bool DataManager::IsPointerOverUIObject(engine::World& world) {
    return world.Service<engine::UiEventSystem>().IsPointerOverUi();
}

bool DataManager::IsPointerOverUIObject() {
    DataManager* live = instance.get();
    return live != nullptr && IsPointerOverUIObject(live->world());
}
