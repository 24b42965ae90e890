// The wallet of a level: coins and gems, their HUD counters and the reward flights to them.
#include "economy/MoneyManager.h"

#include <limits>
#include <string>

#include "core/Motion.h"
#include "engine/object/Fault.h"
#include "engine/object/GameObject.h"
#include "engine/world/World.h"
#include "state/DataManager.h"
#include "state/SaveKeys.h"

// Holds the level's coin and gem balances and keeps the HUD counters, DataManager and the saved
// keys in step with them. Each change goes through a method that updates the balance, copies it to
// DataManager and refreshes the counter; AddCoin and ReduceCoin then tell listeners. Rewards can
// also arrive as flights: a routine moves a cloned image to the counter and credits the reward
// only on landing, through AddCoin or AddGem.
ENGINE_REFLECT(MoneyManager) {
    r.Field("coinText", &MoneyManager::coinText)
        .Field("coinImageObj", &MoneyManager::coinImageObj)
        .Field("coinImageToAdd", &MoneyManager::coinImageToAdd)
        .Field("coinImageAni", &MoneyManager::coinImageAni)
        .Field("coinShaker", &MoneyManager::coinShaker)
        .Field("gemText", &MoneyManager::gemText)
        .Field("gemImageObj", &MoneyManager::gemImageObj)
        .Field("gemImageToAdd", &MoneyManager::gemImageToAdd)
        .Field("gemImageAni", &MoneyManager::gemImageAni)
        .Method("NoCoinShake", &MoneyManager::NoCoinShake);
}

namespace {

// The debug panel can pour in any amount; a balance that wrapped round would turn a fortune into
// a debt, so it stops at the limits.
template <class N>
N SaturatingAdd(N a, N b) {
    // The room left is compared before adding, because signed overflow is undefined. For a 32-bit
    // int, 2147483640 + 10 is caught since 2147483640 exceeds 2147483637, and the result is
    // 2147483647.
    if (b > 0 && a > std::numeric_limits<N>::max() - b) return std::numeric_limits<N>::max();
    if (b < 0 && a < std::numeric_limits<N>::min() - b) return std::numeric_limits<N>::min();
    return a + b;
}

template <class N>
N SaturatingSubtract(N a, N b) {
    // Subtracting a negative amount can overflow upwards. The test adds b to the limit and never
    // negates it, because the lowest value of N has no positive counterpart.
    if (b < 0 && a > std::numeric_limits<N>::max() + b) return std::numeric_limits<N>::max();
    if (b > 0 && a < std::numeric_limits<N>::min() + b) return std::numeric_limits<N>::min();
    return a - b;
}

// UI elements are placed by their RectTransform; their Transform plays no part in layout.
glm::vec3 UiWorldPosition(const engine::Component& ui) {
    if (const auto* rect = ui.GetComponent<engine::RectTransform>())
        return {rect->screenPosition(), 0.0f};
    return ui.transform().position();
}

void SetUiWorldPosition(engine::Component& ui, glm::vec3 position) {
    if (auto* rect = ui.GetComponent<engine::RectTransform>())
        rect->SetScreenPosition({position.x, position.y});
    else ui.transform().SetPosition(position);
}

}  // namespace

void MoneyManager::OnCreate() {
    cam = engine::Camera::Main(world());
    canvas = gameObject().GetComponentInChildren<engine::Canvas>();
    CanvasRect = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
    CheckSavedCoin();
}

// Raises no event, so listeners that need the starting balance have to read currentCoin
// themselves, as both panels do on their first frame.
void MoneyManager::CheckSavedCoin() {
    DataManager& saved = Saved();
    currentCoin = saved.currentCoin;
    ShowCoin();
    currentGem = saved.currentGem;
    ShowGem();
}

void MoneyManager::AddCoin(std::int64_t amount) {
    currentCoin = SaturatingAdd(currentCoin, amount);
    Saved().currentCoin = currentCoin;
    ShowCoin();
    save_keys::kCurrentCoin.Write(world().prefs(), std::to_string(currentCoin));
    // Raised last, so a listener that reads the wallet or DataManager already finds the new
    // balance there.
    onCoinUpdate.Raise(currentCoin, true);
}

void MoneyManager::ReduceCoin(std::int64_t amount) {
    currentCoin = SaturatingSubtract(currentCoin, amount);
    DataManager& saved = Saved();
    saved.currentCoin = currentCoin;
    saved.Save();
    ShowCoin();
    onCoinUpdate.Raise(currentCoin, false);
}

void MoneyManager::ResetCoin() {
    currentCoin = 0;
    DataManager& saved = Saved();
    saved.currentCoin = 0;
    saved.Save();
    ShowCoin();
}

void MoneyManager::AddGem(int amount) {
    currentGem = SaturatingAdd(currentGem, amount);
    Saved().currentGem = currentGem;
    ShowGem();
    save_keys::kCurrentGem.Write(world().prefs(), currentGem);
}

// Zero or negative amounts give nothing on either path: the loop does not run, and the fallback
// tests for it.
void MoneyManager::AddGemFromUI(glm::vec3 pos, int amount) {
    if (!gemImageObj) {
        // Nothing to fly, but the reward is the player's all the same.
        if (amount > 0) AddGem(amount);
        return;
    }
    for (int i = 0; i < amount; ++i) {
        engine::Image& gem = world().Instantiate(*gemImageObj, gemImageObj->transform().parent());
        SetUiWorldPosition(gem, pos);
        gem.gameObject().SetActive(true);
        // Each gem draws its own delay, so a group started from one point spreads out instead of
        // moving as a single image.
        const float delay = world().random().Range(0.1f, 0.3f);
        StartRoutine(MoveUIGem(delay, gem));
    }
}

engine::Routine MoneyManager::MoveUIGem(float delayTime, engine::Ref<engine::Image> image) {
    co_await engine::RealSeconds{delayTime};
    // The image may have been destroyed during any wait, so it is tested after each one before
    // being used; a gem lost this way is not counted.
    if (!image) co_return;
    float currentTime = 0;
    const glm::vec3 initialPos = UiWorldPosition(*image);
    engine::Random& random = world().random();
    const float offsetX = random.Range(-20.0f, 20.0f);
    const float offsetY = random.Range(20.0f, 50.0f);
    // The control point lies 20 to 50 pixels above the start and up to 20 to either side, which
    // bends each path differently.
    const glm::vec3 controlPoint = initialPos + glm::vec3(offsetX, offsetY, 0.0f);
    const glm::vec3 finalPos = gemImageObj ? UiWorldPosition(*gemImageObj) : initialPos;
    const float moveTime = random.Range(0.25f, 0.5f);
    while (currentTime < moveTime) {
        currentTime += world().time().unscaledDeltaTime();
        SetUiWorldPosition(*image, CalculateBezierPoint(currentTime / moveTime, initialPos,
                                                        controlPoint, finalPos));
        co_await engine::NextFrame{};
        if (!image) co_return;
    }
    // The last step usually overshoots: with moveTime 0.25 and 0.30 seconds elapsed, t is 1.2.
    // This puts the gem exactly on the counter before the landing.
    SetUiWorldPosition(*image, finalPos);
    world().Destroy(image->gameObject());
    if (gemImageAni) gemImageAni->Play();
    AddGem(1);
}

void MoneyManager::AddCoinFromFloatingObj(glm::vec3 pos, int addAmount) {
    if (!cam) cam = engine::Camera::Main(world());  // the camera may have been enabled after us
    if (!cam || !canvas || !coinImageObj) {
        AddCoin(addAmount);  // nothing to fly, but the coins are the player's all the same
        return;
    }
    const glm::vec3 viewport = cam->WorldToViewportPoint(pos);
    engine::Image& coin = world().Instantiate(*coinImageObj, &canvas->transform());
    coin.gameObject().SetActive(true);
    const glm::vec2 size = CanvasSize();
    // Viewport coordinates run from 0 to 1 from the lower left, while the offset is counted from
    // the canvas centre, hence the half size taken off. On a 1000 by 600 canvas, viewport (0.75,
    // 0.5) gives (250, 0).
    if (auto* rect = coin.GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {viewport.x * size.x - size.x * 0.5f,
                                  viewport.y * size.y - size.y * 0.5f};
    StartRoutine(MoveCoinUI(coin, addAmount));
}

engine::Routine MoneyManager::MoveCoinUI(engine::Ref<engine::Image> _image, int addedAmount) {
    float currentTime = 0;
    const glm::vec3 startPos = UiWorldPosition(*_image);
    const float time = world().random().Range(0.3f, 0.5f);
    // Without a target image the coin stays where it is for the flight time and still pays out.
    const glm::vec3 tarPos = coinImageToAdd ? UiWorldPosition(*coinImageToAdd) : startPos;
    for (;;) {
        currentTime += world().time().deltaTime();
        SetUiWorldPosition(*_image,
                           motion::Lerp(startPos, tarPos, motion::Clamp01(currentTime / time)));
        co_await engine::NextFrame{};
        if (!_image) co_return;
        // Tested after the wait, so the clamped end position lasts a frame before the coin is
        // removed. With time 0.40 and 0.42 elapsed, the factor is 1 and the coin sits on the
        // target.
        if (currentTime >= time) break;
    }
    world().Destroy(_image->gameObject());
    if (coinImageAni) coinImageAni->Play();
    AddCoin(addedAmount);
}

void MoneyManager::NoCoinShake() {
    if (!coinShaker) return;
    StartRoutine(engine::UiShake::Run(coinShaker, kNoCoinShakeSeconds, coinShaker->strength));
}

glm::vec3 MoneyManager::CalculateBezierPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
    return motion::QuadraticBezier(p0, p1, p2, t);
}

void MoneyManager::ShowCoin() {
    if (coinText) coinText->text = DataManager::CoinFormatting(currentCoin);
}

void MoneyManager::ShowGem() {
    if (gemText) gemText->text = std::to_string(currentGem);
}

// Falls back to the canvas's own size when it has no RectTransform, and to zero without a canvas.
glm::vec2 MoneyManager::CanvasSize() const {
    if (CanvasRect) return CanvasRect->rect().size();
    return canvas ? canvas->size() : glm::vec2(0.0f);
}

DataManager& MoneyManager::Saved() const {
    if (!DataManager::instance)
        throw engine::Fault(
            "MoneyManager on '" + gameObject().path() +
            "': there is no DataManager; the wallet keeps the saved state through it, so "
            "start the game from the bootstrap scene");
    return *DataManager::instance;
}
