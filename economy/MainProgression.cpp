// The island's progress: the station levels bought, shown as the HUD bar.
#include "economy/MainProgression.h"

#include <algorithm>

#include "economy/NextLevelPanel.h"
#include "engine/world/World.h"

// Turns reported station levels into a fraction of the total and shows it on a bar. UpgradeAdded
// updates the count and the target fraction, then either sets the bar at once or starts a routine
// that moves the displayed fraction to the target. ShowProgression and OnDisable share that
// routine's handle, one to replace a running fill and the other to end it.
ENGINE_REFLECT(MainProgression) {
    r.Field("topBar", &MainProgression::topBar)
        .Field("totalUpgradesCount", &MainProgression::totalUpgradesCount)
        .Field("nextLevelPanel", &MainProgression::nextLevelPanel)
        .Method("ShowProgression", &MainProgression::ShowProgression)
        .Method("SetMaxFilled", &MainProgression::SetMaxFilled);
}

void MainProgression::UpgradeAdded(bool isIngame, int amout) {
    currentUpgradesCount += amout;
    // An island authored with no levels to buy is complete from the start; dividing by its
    // total would put a non-number on the bar.
    currentPercentage = totalUpgradesCount > 0 ? static_cast<float>(currentUpgradesCount) /
                                                     static_cast<float>(totalUpgradesCount)
                                               : 1.0f;
    if (currentUpgradesCount >= totalUpgradesCount) nextLevelPanel->AllUpgraded();
    if (isIngame) {
        ShowProgression(kIngameFillSeconds);
    } else {
        currentDisplayPercentage = currentPercentage;
        FillBar(currentDisplayPercentage);
    }
}

void MainProgression::ShowProgression(float _time) {
    // Two fills at once would both write the displayed fraction. The new one starts from wherever
    // the old one left it.
    if (barProgressCoro) StopRoutine(barProgressCoro);
    barProgressCoro = StartRoutine(BarProgressCoro(_time));
}

void MainProgression::SetMaxFilled() { FillBar(1.0f); }

void MainProgression::OnDisable() {
    if (!barProgressCoro) return;
    StopRoutine(barProgressCoro);
    barProgressCoro = {};
    FillBar(currentPercentage);
}

engine::Routine MainProgression::BarProgressCoro(float _time) {
    const float start = currentDisplayPercentage;
    float t = 0.0f;
    while (t < _time) {
        t += world().time().deltaTime();
        // From 0.2 to a target of 0.6 over 0.5 s, the bar shows 0.4 after 0.25 s. The clamp keeps
        // a long last frame from overshooting.
        currentDisplayPercentage =
            start + (currentPercentage - start) * std::clamp(t / _time, 0.0f, 1.0f);
        FillBar(currentDisplayPercentage);
        co_await engine::NextFrame{};
    }
    // Also covers a duration of 0 or less, where the loop and its division never run.
    currentDisplayPercentage = currentPercentage;
    FillBar(currentDisplayPercentage);
}

void MainProgression::FillBar(float fill) {
    if (topBar) topBar->fillAmount = fill;
}
