// The developer's panel of a level: coins, resets, restarts, scene jumps and game speed.
#include "controls/DebugControl.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "economy/MoneyManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

// Turns button presses into changes to the wallet, the preferences store, the loaded scene and the
// time scale, and mirrors the results in text labels. The first frame takes the scene count,
// applies the saved speed, works out the level number and starts the counter; the level and speed
// buttons then step from those members. Scenes load either by name or by zero-based build index,
// while the level shown is one higher. Unset labels and images are skipped, so a partly wired
// panel still works.
ENGINE_REFLECT(DebugControl) {
    r.Field("TimeText", &DebugControl::TimeText)
        .Field("lvText", &DebugControl::lvText)
        .Field("speedText", &DebugControl::speedText)
        .Field("hideable", &DebugControl::hideable)
        .Field("hideImg", &DebugControl::hideImg)
        .Field("hideText", &DebugControl::hideText)
        .Method("AddCoin", &DebugControl::AddCoin)
        .Method("ResetMoney", &DebugControl::ResetMoney)
        .Method("BtnResetAll", &DebugControl::BtnResetAll)
        .Method("BtnResetLv", &DebugControl::BtnResetLv)
        .Method("BtnResetUpgrade", &DebugControl::BtnResetUpgrade)
        .Method("BtnRestart", &DebugControl::BtnRestart)
        .Method("BtnStartover", &DebugControl::BtnStartover)
        .Method("BtnHide", &DebugControl::BtnHide)
        .Method("LevelUp", &DebugControl::LevelUp)
        .Method("LevelDown", &DebugControl::LevelDown)
        .Method("SpeedUp", &DebugControl::SpeedUp)
        .Method("SpeedDown", &DebugControl::SpeedDown)
        .Method("NextLevel", &DebugControl::NextLevel)
        .Method("StartCountTime", &DebugControl::StartCountTime)
        .Method("StopCountTime", &DebugControl::StopCountTime)
        .Method("Skip", &DebugControl::Skip)
        .Method("UpdateTime", &DebugControl::UpdateTime);
}

namespace {

// The shortest decimal text that reads back as `value`: 1, 1.5, 0.5.
std::string PlainDecimal(float value) {
    // The shortest form of a float fits easily in 32 characters, so the error code is not checked.
    // to_chars writes no terminating zero, which is why the string is bounded by result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

void DebugControl::OnFirstFrame() {
    maxLv = world().scenes().sceneCountInBuildSettings();
    ApplySavedSpeed();
    GetCurrentLv();
    StartCountTime();
}

void DebugControl::AddCoin(int amount) {
    if (MoneyManager* wallet = Wallet()) wallet->AddCoin(amount);
}

void DebugControl::ResetMoney() {
    if (MoneyManager* wallet = Wallet()) wallet->ResetCoin();
}

// The wallet is reset before DeleteAll, so anything that reset writes to the store is wiped too.
// DeleteAll also takes the saved game speed and the switch settings with it.
void DebugControl::BtnResetAll() {
    ResetMoney();
    world().prefs().DeleteAll();
    world().FlushPrefs();
    BtnRestart();
}

// "currentMoney" is a key nothing else uses, so the balance under "currentCoin" survives: the
// level comes back with the coins as saved.
void DebugControl::BtnResetLv() {
    save_keys::kCurrentMoney.Delete(world().prefs());
    world().FlushPrefs();
    if (DataManager::instance) DataManager::instance->LoadData();
    ReloadActiveByIndex();
}

void DebugControl::BtnResetUpgrade() {
    world().FlushPrefs();
    if (DataManager::instance) DataManager::instance->LoadData();
    ReloadActiveByIndex();
}

void DebugControl::BtnRestart() { world().scenes().LoadScene(world().scenes().activeSceneName()); }

void DebugControl::BtnStartover() { BtnRestart(); }

void DebugControl::BtnHide() {
    // The first press finds isHide false, so it deactivates hideable and sets both alphas to 0;
    // the second restores them. The image and the text stay active and only turn transparent.
    const bool wasHidden = isHide;
    if (hideable) hideable->SetActive(wasHidden);
    isHide = !isHide;
    const float alpha = wasHidden ? 1.0f : 0.0f;
    if (hideImg) hideImg->SetAlpha(alpha);
    if (hideText) hideText->SetAlpha(alpha);
}

void DebugControl::LevelUp() {
    // std::clamp needs its lower bound to be no greater than its upper one, so a scene count of 0
    // has to leave here.
    if (maxLv < 1) return;
    int next = currentLv + 1;
    // With 5 scenes, level 5 steps to 6 and wraps to 1.
    if (next > maxLv) next = 1;
    currentLv = std::clamp(next, 1, maxLv);
    LoadLevelNumber();
}

void DebugControl::LevelDown() {
    if (maxLv < 1) return;
    // At level 1 the number stays 1, yet the load below still runs and reloads build index 0.
    currentLv = std::clamp(currentLv - 1, 1, maxLv);
    LoadLevelNumber();
}

void DebugControl::SpeedUp() {
    // ApplySpeed stores the clamped result in gameSpeed, so the write below saves 20, not 20.5,
    // after a press at the top.
    ApplySpeed(gameSpeed + kSpeedStep);
    save_keys::kGameSpeed.Write(world().prefs(), gameSpeed);
}

void DebugControl::SpeedDown() {
    ApplySpeed(gameSpeed - kSpeedStep);
    save_keys::kGameSpeed.Write(world().prefs(), gameSpeed);
}

void DebugControl::NextLevel() {
    DataManager* data = DataManager::instance.get();
    // This check comes before the coin key is deleted, so leaving early really does change
    // nothing.
    if (!data) {
        world().log().Warning("DebugControl on " + gameObject().path() +
                              ": no DataManager to save the next level in; nothing changed");
        return;
    }
    save_keys::kCurrentCoin.Delete(world().prefs());
    const engine::SceneManager& scenes = world().scenes();
    // The index is stored before SaveLastScene runs, and the same member then picks the scene to
    // load, so the two agree.
    data->buildLvIndex = GameManager::NextLevelIndex(scenes.activeSceneBuildIndex(),
                                                     scenes.sceneCountInBuildSettings());
    data->SaveLastScene();
    data->withLightDim = true;
    world().scenes().LoadScene(data->buildLvIndex);
}

// The counter is scheduled by a string, which has to match the name given to UpdateTime in the
// reflection table.
void DebugControl::StartCountTime() { InvokeRepeating("UpdateTime", 0, 1); }

void DebugControl::StopCountTime() { CancelInvoke(); }

void DebugControl::Skip() {}

void DebugControl::UpdateTime() {
    // Counting comes before drawing, so the first call shows 1.
    ++currentTime;
    SetText(TimeText, std::to_string(currentTime));
}

void DebugControl::GetCurrentLv() {
    currentLv = world().scenes().activeSceneBuildIndex() + 1;
    ShowLevel();
}

void DebugControl::ApplySavedSpeed() {
    const float saved = save_keys::kGameSpeed.Read(world().prefs());
    ApplySpeed(saved);
    // The comparison detects clamping: a saved 25 plays at 20 and warns. NaN is unequal to
    // everything, so it warns too.
    if (gameSpeed != saved)
        world().log().Warning("DebugControl: the saved \"" +
                              std::string(save_keys::kGameSpeed.name()) + "\" " +
                              PlainDecimal(saved) + " is outside 0.." + PlainDecimal(kMaxSpeed) +
                              "; playing at " + PlainDecimal(gameSpeed));
}

// A time scale below 0 has no meaning; the speed stops at 0 (a frozen game) instead. NaN reads as
// 0.
void DebugControl::ApplySpeed(float speed) {
    // NaN fails the "greater than 0" test and so takes the 0 branch; it never reaches std::min.
    gameSpeed = speed > 0 ? std::min(speed, kMaxSpeed) : 0.0f;
    SetText(speedText, PlainDecimal(gameSpeed));
    world().time().SetTimeScale(gameSpeed);
}

void DebugControl::ShowLevel() { SetText(lvText, std::to_string(currentLv)); }

void DebugControl::LoadLevelNumber() {
    ShowLevel();
    // Converts the level number back to a build index: level 3 loads index 2.
    world().scenes().LoadScene(currentLv - 1);
}

void DebugControl::ReloadActiveByIndex() {
    world().scenes().LoadScene(world().scenes().activeSceneBuildIndex());
}

// Looks the sibling up afresh on each call and returns null after logging, so callers must test
// the result.
MoneyManager* DebugControl::Wallet() const {
    MoneyManager* wallet = GetComponent<MoneyManager>();
    if (!wallet)
        world().log().Warning("DebugControl on " + gameObject().path() +
                              ": no MoneyManager beside it; the coin button does nothing");
    return wallet;
}
