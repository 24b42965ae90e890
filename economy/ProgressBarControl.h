// The two-layer bar of a station's upgrade menu, from one star to the next.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Image.h"

// The two-layer bar of a station's upgrade menu, showing the progress from one star to the next.
//
// Contract:
// - The fill is (current - base) / (target - base) of the levels last given; BarSetup shows it on
//   both layers at once, ShowProgression puts it on `middleWhiteBar` at once and lets `topBar`
//   catch up over the given seconds of scaled time (the first step in the calling frame).
// - At most one fill runs: a new ShowProgression replaces the running one, starting from the
//   fill the top bar shows at that moment.
// - A fill still running when the bar is disabled is dropped and both layers snap to the target.
// - Equal base and target levels count as a full bar instead of dividing by zero.
class ProgressBarControl : public engine::Behaviour {
    ENGINE_CLASS(ProgressBarControl);

public:
    engine::Ref<engine::Image> middleWhiteBar;
    engine::Ref<engine::Image> topBar;
    int baseLevel = 0;
    int currentLevel = 0;
    int targetLevel = 0;
    float currentPercentage = 0.0f;
    float currentDisplayPercentage = 0.0f;
    engine::RoutineHandle barProgressCoro;

    void BarSetup(int _baselevel, int _targetLevel, int _currentLevel);
    void ShowProgression(int _currentLevel, float _time);
    void SetMaxFilled();

private:
    void OnDisable() override;

    engine::Routine BarProgressCoro(float _time);
    float Fraction() const;
    static void Fill(const engine::Ref<engine::Image>& bar, float fill);
};
