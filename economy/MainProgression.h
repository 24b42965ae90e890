// The island's progress: the station levels bought, shown as the HUD bar.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Image.h"

class NextLevelPanel;

// The island's progress: counts the station levels bought and shows the count as the HUD bar.
//
// Contract:
// - Station upgrades report their saved level - 1 on their first frame (isIngame false: the bar
//   jumps there at once) and 1 after each purchase (isIngame true: the bar fills over 0.5 s of
//   scaled time). The count is rebuilt from these reports on every scene start.
// - Each report that leaves the count at or above totalUpgradesCount tells nextLevelPanel.
// - A fill in progress when the object is disabled is dropped and the bar snaps to the count.
// - A total of 0 or less counts as complete and shows a full bar.
class MainProgression : public engine::Behaviour {
    ENGINE_CLASS(MainProgression);

public:
    static constexpr float kIngameFillSeconds = 0.5f;

    engine::Ref<engine::Image> topBar;
    int totalUpgradesCount = 0;
    int currentUpgradesCount = 0;
    float currentPercentage = 0.0f;
    float currentDisplayPercentage = 0.0f;
    engine::RoutineHandle barProgressCoro;
    engine::Ref<NextLevelPanel> nextLevelPanel;

    void UpgradeAdded(bool isIngame, int amout);
    void ShowProgression(float _time);
    void SetMaxFilled();

private:
    void OnDisable() override;

    engine::Routine BarProgressCoro(float _time);
    void FillBar(float fill);
};
