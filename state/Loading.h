// The loading screen: a timed bar with a figure running along it while a level loads.
#pragma once

#include <memory>
#include <string_view>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Image.h"

// The loading screen: a timed bar with a figure running along it while a level scene loads in
// the background. It always lasts at least 4 seconds of scaled time (0.5 s before the load
// starts, a 2 s bar, 1.5 s held at full) and lets the loaded scene replace it only then, however
// early the load was ready.
//
// Contract:
// - Scene id 2 loads "MarketScene"; every other id loads "GameScene".
// - On its first frame it loads DataManager::instance->buildLvIndex (id 1 without a DataManager,
//   with a warning); LoadScene(id) starts the same routine for `id`, replacing one under way.
// - The bar fill runs 0..1 and the figure's local x runs startX..startX + totalX with it; its
//   other coordinates stay.
class Loading : public engine::Behaviour {
    ENGINE_CLASS(Loading);

public:
    static constexpr float kStartDelaySeconds = 0.5f;
    static constexpr float kBarSeconds = 2.0f;
    static constexpr float kHoldSeconds = 1.5f;

    engine::Ref<engine::Image> LoadingBarFill;
    engine::Ref<engine::Image> runningSprite;
    float totalX = 380;
    float startX = 0;  // run-time: the figure's local x at the start of the bar

    void LoadScene(int sceneId);

    // The level scene the loading screen opens for `sceneId`.
    static std::string_view SceneNameFor(int sceneId);

private:
    void OnFirstFrame() override;
    engine::Routine LoadSceneAsync(int sceneId);

    float FigureX() const;
    void SetFigureX(float x);

    engine::RoutineHandle loadRoutine_;
};
