// A station with its pick-up slots as a level builds it, for the production tests.
#include "tests/production/ProductionScene.h"

#include "effects/AppearScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "production/Product.h"

namespace production_test {

// Assembles the small world the production tests run in and steps it frame by frame. The
// constructor only connects the scripted input, which leaves the store free for a test to fill
// before Build. Build then creates the camera, smoke template, station, slots, board, optional
// worker and UI inside one batch, and the raw pointers it stores are what tests read afterwards.
// Frames advance only when a test asks, and pointer events are timed for the frame that follows.
ProductionScene::ProductionScene() { world.SetInputSource(&input); }

void ProductionScene::Build(const Options& options) {
    // Create hooks wait for EndBatch. Without the batch they would run before the keys and
    // references below are assigned, and a station or slot could not load its saved state.
    world.lifecycle().BeginBatch();
    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag(std::string(engine::Camera::kMainCameraTag));
    cameraObject.transform().SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10;

    engine::GameObject& smokeObject = world.CreateObject("Smoke");
    smoke = &smokeObject.AddComponent<engine::ParticleEffect>();
    smoke->playOnAwake = false;
    // Inactive because it is a template: the crates refer to it, and tests tell its copies from it
    // by identity.
    smokeObject.SetActive(false);

    engine::GameObject& stationObject = world.CreateObject("Station");
    station = &stationObject.AddComponent<ProductionPoint>();
    station->keystring = kStationKey;
    station->getProductTime = options.productTime;
    station->isFirstProduct = options.isFirstProduct;
    station->isUnlocked = options.authoredUnlocked;
    table = &world.CreateObject("Table", &stationObject.transform());
    // Disabled at the start so that a test can read enabled() later to learn whether an opening
    // started the appearance.
    table->AddComponent<AppearScript>().SetEnabled(false);
    table->SetActive(false);
    unlockFrame = &world.CreateObject("UnlockFrame", &stationObject.transform());
    unlockFrame->SetActive(false);
    product = &world.CreateObject("Coconut", &stationObject.transform());
    product->AddComponent<Product>();
    product->SetActive(false);
    station->tableObj = table;
    station->unlockFrame = unlockFrame;
    station->productObj = product;
    for (int i = 0; i < options.slotCount; ++i) {
        // BuildSlot parents the slot to the station and hands it the smoke template, so both must
        // exist by now. The order of this loop is also the order in which the station searches its
        // slots.
        slots.push_back(BuildSlot(i));
        station->getProductPoints.emplace_back(slots.back().point);
    }

    engine::GameObject& boardObject = world.CreateObject("CustomerManager");
    board = &boardObject.AddComponent<CustomerManager>();
    board->productionPoints.emplace_back(station);
    // Station and board refer to each other, so this link has to wait until both exist.
    station->customerManager = board;

    if (options.withWorker) {
        engine::GameObject& workerObject = world.CreateObject("Worker");
        workerObject.transform().SetPosition({0, 0, 20});
        worker = &workerObject.AddComponent<PlayerControl>();
        // Keeps the worker's own loop from running, so the tests decide which slot it holds and
        // when a fill starts.
        worker->SetEnabled(false);
        stack = &world.CreateObject("Stack", &workerObject.transform());
        worker->stackingPoint = stack;
    }
    BuildUi();
    world.lifecycle().EndBatch();
}

SlotParts ProductionScene::BuildSlot(int index) {
    SlotParts parts;
    const std::string name = "Slot" + std::to_string(index);
    engine::GameObject& slotObject = world.CreateObject(name, &station->transform());
    // Slots 0, 1 and 2 land at x = -2, 0 and 2, which puts slot 1 in the middle of the camera's
    // view.
    slotObject.transform().SetPosition({2.0f * static_cast<float>(index) - 2.0f, 0, 0});
    parts.point = &slotObject.AddComponent<GetProductPoint>();
    parts.point->keystring = SlotKey(index);

    engine::GameObject& ringObject = world.CreateObject("Ring", &slotObject.transform());
    parts.arc = &ringObject.AddComponent<engine::SpriteRenderer>();
    // The arc starts at 360 and falls to 0 during a fill; the ring tests read this same property
    // by name.
    parts.arc->materialFloats.push_back({"_Arc2", 360});
    parts.ring = &ringObject.AddComponent<ProgressCircle>();
    parts.ring->doneCircle = parts.arc;
    ringObject.SetActive(false);

    engine::GameObject& crateObject = world.CreateObject("Crate", &slotObject.transform());
    parts.crateCollider = &crateObject.AddComponent<engine::BoxCollider>();
    parts.crate = &crateObject.AddComponent<UnlockBoxControl>();
    parts.crate->tapDetectCollider = parts.crateCollider;
    // All crates share the one smoke template.
    parts.crate->smokeEffect = smoke;
    crateObject.SetActive(false);

    parts.equipment = &world.CreateObject("Equipment", &slotObject.transform());
    parts.equipment->AddComponent<AppearScript>().SetEnabled(false);
    parts.equipment->SetActive(false);

    parts.point->progressCircle = parts.ring;
    parts.point->unlockBox = parts.crate;
    parts.point->productionObj = parts.equipment;
    return parts;
}

void ProductionScene::BuildUi() {
    engine::GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    canvasObject.AddComponent<engine::RectTransform>();
    uiPanel = &world.CreateObject("Panel", &canvasObject.transform());
    // Large enough to cover the screen, so once a test activates the panel a tap on any crate
    // meets the UI first. While inactive it leaves taps alone.
    uiPanel->AddComponent<engine::RectTransform>().sizeDelta = {4000, 4000};
    uiPanel->AddComponent<engine::Image>();
    uiPanel->SetActive(false);
}

// Steps before it checks, so a condition that already holds still costs one frame and returns 1.
// With maxFrames at 0 nothing is stepped and the result is -1.
int ProductionScene::FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frames = 1; frames <= maxFrames; ++frames) {
        Frame();
        if (done()) return frames;
    }
    return -1;
}

glm::vec2 ProductionScene::ScreenPointOf(const engine::GameObject& object) const {
    const glm::vec3 screen = camera->WorldToScreenPoint(object.transform().position());
    // Drops the depth, since pointer events take only a screen position.
    return {screen.x, screen.y};
}

void ProductionScene::Next(engine::ScriptedEvent event) {
    // Replaces whatever time the caller gave, which is why tests can pass 0 when they create an
    // event.
    event.time = NextFrameTime();
    input.Add(std::move(event));
}

}  // namespace production_test
