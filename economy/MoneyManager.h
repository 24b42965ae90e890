// The wallet of a level: coins and gems, their HUD counters and the reward flights to them.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShake.h"

class DataManager;

// The wallet of a level scene: the coin balance and the gem count, their HUD counters, and the
// reward flights that carry coins and gems to those counters.
//
// Contract:
// - The balance and the gem count are read from DataManager once, on create, and every change is
//   copied back into DataManager at once. Coin increases and gem increases write their key
//   without a flush; spends and resets save the whole state through DataManager::Save (a flush).
// - onCoinUpdate is raised once per AddCoin (isAdding true) and per ReduceCoin (false), with the
//   balance after the change, before the call returns. ResetCoin and direct writes to
//   currentCoin raise nothing.
// - The balance saturates at the int64 limits instead of wrapping round.
// - Gem flights run on real time (they land while the game is paused) and count one gem each on
//   landing; coin flights run on scaled time and add their amount on landing. Flights that have
//   not landed when the wallet's object is disabled or leaves with its scene add nothing.
// - A UI element's "world position" here is its pivot on screen, in pixels, as a vec3 with z 0:
//   AddGemFromUI takes one (e.g. a button's RectTransform::screenPosition()).
// - The wallet needs the game's DataManager; without one every operation is a fault that names it.
class MoneyManager : public engine::Behaviour {
    ENGINE_CLASS(MoneyManager);

public:
    // Balance after the change, and whether it went up.
    using OnCoinUpdate = engine::Event<std::int64_t, bool>;

    static constexpr float kNoCoinShakeSeconds = 0.7f;

    engine::Ref<engine::Text> coinText;
    std::int64_t currentCoin = 0;
    engine::Ref<engine::Image> coinImageObj;
    engine::Ref<engine::Image> coinImageToAdd;
    engine::Ref<engine::ClipPlayer> coinImageAni;
    engine::Ref<engine::UiShake> coinShaker;
    engine::RoutineHandle AddCoinCoro;  // declared for the scene's API; nothing uses it
    OnCoinUpdate onCoinUpdate;
    engine::Ref<engine::Text> gemText;
    int currentGem = 0;
    engine::Ref<engine::Image> gemImageObj;
    engine::Ref<engine::Image> gemImageToAdd;  // declared for the scene's API; nothing uses it
    engine::Ref<engine::ClipPlayer> gemImageAni;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> CanvasRect;

    void AddCoin(std::int64_t amount);
    // Callers check affordability first; the balance may go negative.
    void ReduceCoin(std::int64_t amount);
    void ResetCoin();
    void AddGem(int amount);
    // `amount` gems fly from `pos` (screen pixels) to the gem counter, one gem counted per landing.
    void AddGemFromUI(glm::vec3 pos, int amount);
    // A coin flies from the screen spot of world point `pos` to the coin counter, then adds
    // `addAmount`.
    void AddCoinFromFloatingObj(glm::vec3 pos, int addAmount);
    void NoCoinShake();

    static glm::vec3 CalculateBezierPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2);

private:
    void OnCreate() override;

    void CheckSavedCoin();
    engine::Routine MoveUIGem(float delayTime, engine::Ref<engine::Image> image);
    engine::Routine MoveCoinUI(engine::Ref<engine::Image> _image, int addedAmount);

    void ShowCoin();
    void ShowGem();
    // The canvas rectangle's size in canvas units.
    glm::vec2 CanvasSize() const;
    DataManager& Saved() const;
};
