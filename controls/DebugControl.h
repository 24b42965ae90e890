// The developer's panel of a level: coins, resets, restarts, scene jumps and game speed.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MoneyManager;

// The developer's panel of a level scene: a seconds counter, the level number and the game speed,
// with buttons that give coins, reset saved progress, restart, jump between scenes and change the
// time scale. It sits on the object of the level's GameManager and MoneyManager and reaches the
// wallet as a sibling.
//
// Contract:
// - The game speed is saved under "gameSpeed" and applied as the time scale on every level's
//   first frame. It stays within 0..kMaxSpeed: SpeedDown at 0 leaves it at 0, SpeedUp at the top
//   leaves it there. A saved speed outside that range (or not a number) plays clamped into it,
//   with a warning, and the save keeps it until the speed is changed.
// - Level numbers are build index + 1, kept within 1..scene count: LevelUp wraps from the last
//   to 1, LevelDown stops at 1. The level buttons do not change the saved level.
// - The reset buttons flush the store. BtnResetLv keeps the coin balance as saved.
// - The counter runs on scaled time as a repeating delayed call; StopCountTime cancels every
//   delayed call of the panel.
class DebugControl : public engine::Behaviour {
    ENGINE_CLASS(DebugControl);

public:
    static constexpr float kSpeedStep = 0.5f;
    // Beyond this a frame's time ceiling (engine Time) would slow the game down instead.
    static constexpr float kMaxSpeed = 20.0f;

    engine::Ref<engine::Text> TimeText;

private:
    int currentTime = 0;

public:
    engine::Ref<engine::Text> lvText;

private:
    int currentLv = 0;

public:
    engine::Ref<engine::Text> speedText;

private:
    float gameSpeed = 0;
    int maxLv = 0;

public:
    engine::Ref<engine::GameObject> hideable;

private:
    bool isHide = false;

public:
    engine::Ref<engine::Image> hideImg;
    engine::Ref<engine::Text> hideText;

    void AddCoin(int amount);
    void ResetMoney();
    void BtnResetAll();
    void BtnResetLv();
    void BtnResetUpgrade();
    void BtnRestart();
    void BtnStartover();
    void BtnHide();
    void LevelUp();
    void LevelDown();
    void SpeedUp();
    void SpeedDown();
    void NextLevel();
    void StartCountTime();
    void StopCountTime();
    void Skip();

    // Read-outs of the run-time state, for tools and tests.
    int seconds() const { return currentTime; }
    int levelNumber() const { return currentLv; }
    float speed() const { return gameSpeed; }
    bool hidden() const { return isHide; }

private:
    void OnFirstFrame() override;
    void UpdateTime();
    void GetCurrentLv();

    void ApplySpeed(float speed);
    void ApplySavedSpeed();
    void ShowLevel();
    void LoadLevelNumber();
    void ReloadActiveByIndex();
    MoneyManager* Wallet() const;
};
