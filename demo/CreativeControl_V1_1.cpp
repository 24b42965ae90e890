// The customer-queue advert demo, driven from the keyboard: price menu, crowd, bar, worker.
#include "demo/CreativeControl_V1_1.h"

#include "core/Motion.h"
#include "engine/object/Euler.h"
#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/OrderBubble.h"

namespace {
// Plays a small staged crowd scene from four number keys that are polled every frame. GenCustomer
// takes customers from the CreativeCrowd member one at a time and sends each to its GridOffset
// cell. FloorCoro is a script of waits: it awaits MoveNPC and StripPhase in turn, so within one
// run the worker's walks and the strip's changes follow each other. Scene references are tested
// before use, so a missing one drops its own step and the rest goes on.
constexpr glm::vec3 kSpawnPosition{0, 0, 15};
constexpr float kStripSeconds = 2;
constexpr float kStripHeight = 4;
constexpr float kWalkSpeed = 2;
constexpr int kStripLaps = 2;
}  // namespace

ENGINE_REFLECT(CreativeControl_V1_1) {
    r.Field("PriceMenu", &CreativeControl_V1_1::PriceMenu)
        .Field("customerManager", &CreativeControl_V1_1::customerManager)
        .Field("barAni", &CreativeControl_V1_1::barAni)
        .Field("customers", &CreativeControl_V1_1::customers)
        .Field("AddedCustomers", &CreativeControl_V1_1::AddedCustomers)
        .Field("startTransform", &CreativeControl_V1_1::startTransform)
        .Field("numOfCustomer", &CreativeControl_V1_1::numOfCustomer)
        .Field("posGapX", &CreativeControl_V1_1::posGapX)
        .Field("posGapZ", &CreativeControl_V1_1::posGapZ)
        .Field("_movingSpeed", &CreativeControl_V1_1::_movingSpeed)
        .Field("orderBubble", &CreativeControl_V1_1::orderBubble)
        .Field("playerAnimator", &CreativeControl_V1_1::playerAnimator)
        .Field("workerAnimator", &CreativeControl_V1_1::workerAnimator)
        .Field("SpeedFloorRender", &CreativeControl_V1_1::SpeedFloorRender);
}

// crowd_ is declared after the fields passed here, so they are already constructed when it
// receives them. Keep it last in the class.
CreativeControl_V1_1::CreativeControl_V1_1()
    : crowd_(*this, customerManager, customers, AddedCustomers, _movingSpeed, orderBubble) {}

void CreativeControl_V1_1::OnFirstFrame() {
    if (playerAnimator) playerAnimator->speed = 3;
}

void CreativeControl_V1_1::EachFrame() {
    const engine::Input& input = world().input();
    if (input.KeyDown(engine::Key::Alpha1) && PriceMenu) PriceMenu->SetActive(true);
    if (input.KeyDown(engine::Key::Alpha2)) StartRoutine(GenCustomer());
    if (input.KeyDown(engine::Key::Alpha3)) PlayBarAni();
    if (input.KeyDown(engine::Key::Alpha4)) StartRoutine(FloorCoro());
}

// Fills a row along x before stepping in z. With gaps of 1, index 7 gives column 7 % 5 = 2 and row
// 7 / 5 = 1, so (2, 0, 1). The division must stay in integers, before the cast, or the rows would
// drift by fractions.
glm::vec3 CreativeControl_V1_1::GridOffset(int index) const {
    return {static_cast<float>(index % kRowWidth) * posGapX, 0,
            static_cast<float>(index / kRowWidth) * posGapZ};
}

engine::Routine CreativeControl_V1_1::GenCustomer() {
    for (int i = 0; i < numOfCustomer; ++i) {
        // A failed spawn still uses up its index and its wait, so that cell of the grid stays
        // empty.
        if (CustomerControl* customer = crowd_.Spawn()) {
            customer->transform().SetLocalRotation(engine::EulerToRotation({0, 180, 0}));
            customer->transform().SetPosition(kSpawnPosition);
            // Read again for each customer, so moving the start object shifts the cells of those
            // still to come. Without one the grid begins at the world origin.
            const glm::vec3 start =
                startTransform ? startTransform->transform().position() : glm::vec3(0);
            crowd_.SendAndWatch(*customer, start + GridOffset(i));
        }
        co_await engine::Seconds{kSpawnInterval};
    }
}

void CreativeControl_V1_1::PlayBarAni() {
    if (barAni) barAni->Play();
}

// Kept for the scene author's experiments; no key reaches it.
void CreativeControl_V1_1::ChangeFirstOrder() {
    if (customerManager) CreativeCrowd::ChangeFirstOrder(*customerManager);
}

void CreativeControl_V1_1::WorkerTrigger(const char* name) {
    if (workerAnimator) workerAnimator->SetTrigger(name);
}

// The first leg covers 2 s × 2 = 4 units along x. Each lap then goes 3 units out and the same 3
// back, so it ends where it began. With every reference set, a lap takes about 2 + 1.5 + 2 + 1.5 +
// 2 = 9 s and the whole run about 20 s.
engine::Routine CreativeControl_V1_1::FloorCoro() {
    if (workerAnimator) workerAnimator->speed = 0.5f;
    WorkerTrigger("Walk");
    co_await StartRoutine(MoveNPC({1, 0, 0}, 2, kWalkSpeed));
    WorkerTrigger("Idle");
    // Each lap: a rest, out to the far end, the strip grows, back over it, and it shrinks again.
    for (int lap = 0; lap < kStripLaps; ++lap) {
        co_await engine::Seconds{2};
        WorkerTrigger("Walk");
        co_await StartRoutine(MoveNPC({0, 0, 1}, 1.5f, kWalkSpeed));
        WorkerTrigger("Idle");
        co_await StartRoutine(StripPhase(kStripHeight));
        WorkerTrigger("Walk");
        co_await StartRoutine(MoveNPC({0, 0, -1}, 1.5f, kWalkSpeed));
        co_await StartRoutine(StripPhase(0));
        WorkerTrigger("Idle");
    }
}

engine::Routine CreativeControl_V1_1::StripPhase(float height) {
    // Without a strip this returns at once, so the worker's next step follows with no two-second
    // pause.
    if (!SpeedFloorRender) co_return;
    const glm::vec2 start = SpeedFloorRender->size;
    const glm::vec2 target{start.x, height};
    float t = 0;
    do {
        // Time is added before the size is set, so the last pass has t above the limit, clamps to
        // 1 and lands on the target without a separate snap. From height 0 to 4, t = 0.5 gives a
        // quarter of the way, height 1.
        t += world().time().deltaTime();
        SpeedFloorRender->size = start + (target - start) * motion::Clamp01(t / kStripSeconds);
        co_await engine::NextFrame{};
    } while (t <= kStripSeconds && SpeedFloorRender);
}

engine::Routine CreativeControl_V1_1::MoveNPC(glm::vec3 direction, float moveDuration,
                                              float moveSpeed) {
    if (!workerAnimator) co_return;
    // This reference is good only while the animator's object lives, hence the check after every
    // resume below.
    engine::Transform& body = workerAnimator->transform();
    const glm::vec3 start = body.position();
    const glm::vec3 end = start + direction * moveDuration * moveSpeed;
    const glm::quat goal = CreativeCrowd::FacingAlong(direction);
    // Each step counts the frame it is drawn in, as the strip phase does, so the walk ends on the
    // frame its time runs out.
    for (float elapsed = 0; elapsed < moveDuration;) {
        body.SetPosition(motion::Lerp(start, end, motion::Clamp01(elapsed / moveDuration)));
        // The blend starts from the current rotation, not from the one at the start, so each frame
        // closes a share of the turn still left. With 90 degrees to go, a fraction of 0.1 leaves
        // 81, and 0.2 on the next frame leaves 64.8. The position, by contrast, moves evenly from
        // a fixed start.
        body.SetRotation(motion::SlerpRotation(body.rotation(), goal, elapsed / moveDuration));
        elapsed += world().time().deltaTime();
        co_await engine::NextFrame{};
        if (!workerAnimator) co_return;
    }
    // The loop body runs only with a fraction below 1, so these two lines are what put the worker
    // exactly on its end and heading.
    body.SetPosition(end);
    body.SetRotation(goal);
}
