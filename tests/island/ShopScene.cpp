// A small shop built in code: floor, task board, customer look, points and stations.
#include "tests/island/ShopScene.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavArea.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace island_test {

// Assembles a shop for tests by creating objects and setting by hand the references a scene file
// would otherwise supply. The constructor opens a creation batch that stays open while points,
// stations and a wallet are added, and `Start` closes it. After that, tests queue random draws and
// step frames, so a spawn or a completed order plays out the same way each time. Queued draws are
// consumed in order, so the queueing helpers must follow the exact sequence in which the shop code
// draws. The world owns the objects; the pointers kept here only refer to them.
ShopScene::ShopScene() {
    // Only the echo is turned off; `CountLines` still searches the lines the log keeps.
    world.log().SetEchoToStderr(false);
    world.lifecycle().BeginBatch();
    world.CreateObject("Floor").AddComponent<engine::NavArea>().size = {140, 60};
    manager = &world.CreateObject("Shop").AddComponent<CustomerManager>();
    templates_ = &world.CreateObject("Templates");
    // Whatever is parented here is inactive through its parent, so the look and icons take no part
    // in the shop themselves.
    templates_->SetActive(false);
    happyIcon = &world.CreateObject("Happy", &templates_->transform());
    sadIcon = &world.CreateObject("Sad", &templates_->transform());
    // With one icon in each list, a test knows which icon can appear.
    manager->goodEmojis = {happyIcon};
    manager->badEmojis = {sadIcon};
    // Comes last because it parents the look under `templates_` and registers it with `manager`.
    BuildLook();
}

void ShopScene::BuildLook() {
    engine::GameObject& object = world.CreateObject("Customer", &templates_->transform());
    auto& agent = object.AddComponent<engine::NavAgent>();
    agent.stoppingDistance = 0.1f;
    agent.acceleration = 40;
    auto& animator = object.AddComponent<engine::Animator>();
    animator.triggers = {"Idle", "CarryIdle"};
    look = &object.AddComponent<CustomerControl>();
    look->navMeshAgent = &agent;
    look->animator = &animator;
    look->stackingPoint = &world.CreateObject("Stack", &object.transform());
    look->stackingPoint->transform().SetLocalPosition({0, 1, 0});
    look->emojiTransform = &world.CreateObject("EmojiSpot", &object.transform());
    look->emojiTransform->transform().SetLocalPosition({0, 2.5f, 0});
    // The only look on offer, which is why the helpers below queue 0 for the look draw.
    manager->avaliableCustomers = {look};
}

CustomerPoint& ShopScene::AddPoint(glm::vec3 waitPosition, bool unlocked, Direction facing,
                                   bool fixedDirection) {
    const std::string name = "Point" + std::to_string(points.size());
    engine::GameObject& object = world.CreateObject(name);
    // The parent is placed before its children get their world positions; moving it later would
    // carry them along. A wait position at z 6 puts the point at z 7 and the worker's wait point
    // at z 8.
    object.transform().SetPosition(waitPosition + glm::vec3(0, 0, 1));
    auto& point = object.AddComponent<CustomerPoint>();
    point.customerManager = manager;
    point.isUnlocked = unlocked;
    point.isFixedDirection = fixedDirection;
    point.orderWaitingTime = 0.5f;

    auto& customerWait = world.CreateObject("CustomerWait", &object.transform());
    customerWait.transform().SetPosition(waitPosition);
    point.customerWaitPoint = &customerWait.AddComponent<WaitPoint>();
    point.customerWaitPoint->direction = facing;
    auto& playerWait = world.CreateObject("PlayerWait", &object.transform());
    playerWait.transform().SetPosition(waitPosition + glm::vec3(0, 0, 2));
    point.playerWaitPoint = &playerWait.AddComponent<WaitPoint>();

    auto& ring = world.CreateObject("Ring", &object.transform());
    point.progressCircle = &ring.AddComponent<ProgressCircle>();
    ring.SetActive(false);

    auto& bubbleObject = world.CreateObject("Bubble", &object.transform());
    auto& bubble = bubbleObject.AddComponent<OrderBubble>();
    bubble.bubbleObj = &world.CreateObject("Frame", &bubbleObject.transform());
    bubble.spriteRenderer = &bubble.bubbleObj->AddComponent<engine::SpriteRenderer>();
    bubble.orderText = &bubble.bubbleObj->AddComponent<engine::WorldText>();
    bubble.bubbleObj->SetActive(false);
    point.orderBubble = &bubble;

    // A locked point is switched off but still registered below, so the board knows of it and can
    // open it later.
    if (!unlocked) object.SetActive(false);
    manager->customerPoints.push_back(&point);
    points.push_back(&point);
    return point;
}

ProductionPoint& ShopScene::AddStation(ProductType product, int price, bool unlocked) {
    engine::GameObject& object = world.CreateObject("Station" + std::to_string(stations.size()));
    auto& station = object.AddComponent<ProductionPoint>();
    station.customerManager = manager;
    station.productType = product;
    station.productPrice = price;
    // A first-product station keeps its authored flag, so no saved key is needed.
    station.isFirstProduct = true;
    station.isUnlocked = unlocked;
    // Names carry the station's index, so each station gets a key of its own.
    station.keystring = object.name();
    manager->productionPoints.push_back(&station);
    stations.push_back(&station);
    return station;
}

void ShopScene::AddWallet() {
    world.CreateObject("DataManager").AddComponent<DataManager>();
    wallet = &world.CreateObject("GameManager").AddComponent<MoneyManager>();
    manager->moneyManager = wallet;
}

void ShopScene::Start() { world.lifecycle().EndBatch(); }

void ShopScene::Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(step);
}

// A negative `side` means no side draw is queued. Queueing one that is not consumed would shift
// every later draw by one place.
void ShopScene::QueueSpawn(double size, int lookIndex, int station, double depth, double side) {
    world.random().Queue(size);
    world.random().Queue(lookIndex);
    world.random().Queue(station);
    if (side >= 0) world.random().Queue(side);
    world.random().Queue(depth);
}

// Needs a started shop, at least one station, a free point and no leftover draws, since the
// customer must exist after a single frame. An amount of 2 queues 0.85 as the size draw.
CustomerControl& ShopScene::SpawnStanding(CustomerPoint& point, int amount) {
    QueueSpawn(SizeDraw(amount), 0, 0, 0.0, point.isFixedDirection ? -1 : 0.0);
    Step();
    CustomerControl& customer = *point.currentCustomer;
    // The warp skips the walk, and the supplying station is set before the order is marked taken.
    customer.navMeshAgent->Warp(point.customerWaitPoint->transform().position());
    customer.currentPP = stations.front();
    customer.OrderTaked();
    return customer;
}

// The replacement's draws sit between the icon draw and the leave draws, because the new customer
// is spawned before the old one picks its way out. The defaults queue 1.0 and then five zeros:
// size (one unit), look, station, appear depth and leave depth.
void ShopScene::QueueCompletion(double leaveSide, double leaveDepth, bool replacementSideDraw) {
    world.random().Queue(1.0);
    QueueSpawn(0.0, 0, 0, 0.0, replacementSideDraw ? 0.0 : -1);
    if (leaveSide >= 0) world.random().Queue(leaveSide);
    world.random().Queue(leaveDepth);
}

bool ShopScene::RunFor(double maxSeconds, const std::function<bool()>& done) {
    // The extra frame makes up for the truncating cast, so even a limit shorter than one step
    // allows a frame.
    return testing_support::RunUntil(world, done, static_cast<int>(maxSeconds / step) + 1);
}

// Counts matching lines, not occurrences: a line holding the fragment twice adds 1.
int ShopScene::CountLines(const std::string& fragment) {
    int count = 0;
    for (const auto& line : world.log().lines())
        if (line.text.find(fragment) != std::string::npos) ++count;
    return count;
}

int ShopScene::ChildCount(const engine::GameObject& object) {
    // The engine's count is unsigned; the cast lets tests compare it with plain int literals.
    return static_cast<int>(object.transform().childCount());
}

}  // namespace island_test
