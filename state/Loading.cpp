// The loading screen: a timed bar with a figure running along it while a level loads.
#include "state/Loading.h"

#include <algorithm>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"
#include "state/DataManager.h"

// Plays a loading screen of fixed length while the level scene loads behind it. OnFirstFrame picks
// the scene id and LoadScene starts the one routine that waits, begins the load, moves bar and
// figure together, holds, and then lets the new scene in. The bar follows scaled time, not the
// real progress of the load.
ENGINE_REFLECT(Loading) {
    r.Field("LoadingBarFill", &Loading::LoadingBarFill)
        .Field("runningSprite", &Loading::runningSprite)
        .Field("totalX", &Loading::totalX)
        .Method("LoadScene", &Loading::LoadScene);
}

namespace {

constexpr int kMarketSceneId = 2;
constexpr int kFallbackSceneId = 1;

}  // namespace

std::string_view Loading::SceneNameFor(int sceneId) {
    return sceneId == kMarketSceneId ? "MarketScene" : "GameScene";
}

void Loading::OnFirstFrame() {
    if (DataManager* data = DataManager::instance.get()) {
        LoadScene(data->buildLvIndex);
        return;
    }
    world().log().Warning("Loading on " + gameObject().path() +
                          ": no DataManager to read the saved level; loading " +
                          std::string(SceneNameFor(kFallbackSceneId)));
    LoadScene(kFallbackSceneId);
}

void Loading::LoadScene(int sceneId) {
    // The earlier routine has to end first, or two of them would move the same bar and figure and
    // each would let its own scene in.
    StopRoutine(loadRoutine_);
    loadRoutine_ = StartRoutine(LoadSceneAsync(sceneId));
}

engine::Routine Loading::LoadSceneAsync(int sceneId) {
    co_await engine::Seconds{kStartDelaySeconds};

    std::shared_ptr<engine::AsyncSceneLoad> load =
        world().scenes().LoadSceneAsync(SceneNameFor(sceneId));
    // Keeps a load that finishes early from replacing this screen before the bar and the hold are
    // over.
    load->allowSceneActivation = false;
    const float start = 0, target = 1, duration = kBarSeconds;
    float t = 0;
    // Read after the start delay and just before the first move, so the run is measured from where
    // the figure stands then.
    startX = FigureX();
    do {
        t += world().time().deltaTime();
        // The clamp makes the last step land exactly on full: at t = 2.03 the ratio 1.015 becomes
        // 1. At t = 0.5 the bar is at 0.25 and, with totalX 380, the figure has moved 95.
        const float v = start + (target - start) * std::clamp(t / duration, 0.0f, 1.0f);
        if (LoadingBarFill) LoadingBarFill->fillAmount = v;
        SetFigureX(startX + v * totalX);
        co_await engine::NextFrame{};
    } while (t < duration);

    co_await engine::Seconds{kHoldSeconds};
    load->allowSceneActivation = true;
}

// The figure is a UI element: its local position is its anchored position when it has one.
float Loading::FigureX() const {
    // Without a figure the start is 0 and SetFigureX does nothing, so the bar runs alone.
    if (!runningSprite) return 0;
    if (const engine::RectTransform* rect = runningSprite->rectTransform())
        return rect->anchoredPosition.x;
    return runningSprite->transform().localPosition().x;
}

// Must choose between anchored and local position just as FigureX does, or startX would belong to
// a different coordinate than the one written.
void Loading::SetFigureX(float x) {
    if (!runningSprite) return;
    if (engine::RectTransform* rect = runningSprite->rectTransform()) {
        rect->anchoredPosition.x = x;
        return;
    }
    glm::vec3 local = runningSprite->transform().localPosition();
    local.x = x;
    runningSprite->transform().SetLocalPosition(local);
}
