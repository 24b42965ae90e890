// The two-layer bar of a station's upgrade menu, from one star to the next.
#include "economy/ProgressBarControl.h"

#include <algorithm>

#include "engine/world/World.h"

// Turns three levels into a fill fraction and writes it to two images. `currentPercentage` is the
// goal and `currentDisplayPercentage` is how far the animation has come; the routine moves the
// second towards the first. BarSetup has to come before ShowProgression, which takes only a new
// current level and measures it against the base and target stored earlier.
ENGINE_REFLECT(ProgressBarControl) {
    r.Field("middleWhiteBar", &ProgressBarControl::middleWhiteBar)
        .Field("topBar", &ProgressBarControl::topBar)
        .Method("SetMaxFilled", &ProgressBarControl::SetMaxFilled);
}

void ProgressBarControl::BarSetup(int _baselevel, int _targetLevel, int _currentLevel) {
    baseLevel = _baselevel;
    targetLevel = _targetLevel;
    currentLevel = _currentLevel;
    currentPercentage = Fraction();
    currentDisplayPercentage = currentPercentage;
    Fill(middleWhiteBar, currentPercentage);
    Fill(topBar, currentPercentage);
}

void ProgressBarControl::ShowProgression(int _currentLevel, float _time) {
    currentLevel = _currentLevel;
    currentPercentage = Fraction();
    // Two routines would both write the top bar's fill, so the old one goes first.
    // `currentDisplayPercentage` is left as it stands, which gives the new routine its starting
    // point.
    if (barProgressCoro) {
        StopRoutine(barProgressCoro);
        barProgressCoro = {};
    }
    Fill(middleWhiteBar, currentPercentage);
    // A routine started on a disabled bar would be stopped before it ran; show the end at once.
    if (!isActiveAndEnabled()) {
        currentDisplayPercentage = currentPercentage;
        Fill(topBar, currentDisplayPercentage);
        return;
    }
    barProgressCoro = StartRoutine(BarProgressCoro(_time));
}

void ProgressBarControl::SetMaxFilled() { Fill(topBar, 1.0f); }

void ProgressBarControl::OnDisable() {
    if (!barProgressCoro) return;
    StopRoutine(barProgressCoro);
    barProgressCoro = {};
    currentDisplayPercentage = currentPercentage;
    Fill(middleWhiteBar, currentPercentage);
    Fill(topBar, currentPercentage);
}

engine::Routine ProgressBarControl::BarProgressCoro(float _time) {
    const float start = currentDisplayPercentage;
    float t = 0.0f;
    while (t < _time) {
        // The time is added before the fill is written, so the first pass already moves the bar.
        // From 0.25 to 0.75 over 2 seconds, 0.5 seconds in gives 0.25 + 0.5 * 0.25 = 0.375.
        t += world().time().deltaTime();
        currentDisplayPercentage =
            start + (currentPercentage - start) * std::clamp(t / _time, 0.0f, 1.0f);
        Fill(topBar, currentDisplayPercentage);
        co_await engine::NextFrame{};
    }
    // With a `_time` of 0 or less the loop is skipped, division included, and the bar lands on its
    // goal here.
    currentDisplayPercentage = currentPercentage;
    Fill(topBar, currentDisplayPercentage);
    // An empty handle tells ShowProgression and OnDisable that there is nothing to stop.
    barProgressCoro = {};
}

float ProgressBarControl::Fraction() const {
    if (targetLevel == baseLevel) return 1.0f;
    // The casts come before the division because integer division would drop the fraction: base 2,
    // target 6 and current 3 give 0.25. The result is not clamped, so a level outside the range
    // gives a value below 0 or above 1.
    return static_cast<float>(currentLevel - baseLevel) /
           static_cast<float>(targetLevel - baseLevel);
}

void ProgressBarControl::Fill(const engine::Ref<engine::Image>& bar, float fill) {
    if (bar) bar->fillAmount = fill;
}
