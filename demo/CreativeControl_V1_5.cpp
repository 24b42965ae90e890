// The expansion advert demo: a queue walking in, the camera panning out, piers and a ring.
#include "demo/CreativeControl_V1_5.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "core/Motion.h"
#include "demo/CreativeHand.h"
#include "engine/camera/Camera.h"
#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/OrderBubble.h"

namespace {
// Walks a queue in as soon as the scene runs, then uses keys to move the camera out and back,
// reveal a worker, and open the piers while the view widens and a ring of customers forms. Both
// generators take customers from crowd_ and hand them back to it with a destination. The zoom and
// the ring start on the same key as separate routines, so they run side by side. spawnRadius,
// centerPoint and originalPosition are members, so their values outlast a single run.
constexpr glm::vec3 kRingCentre{-0.12f, -0.34f, -0.24f};
// The ring widens by one unit after this many customers.
constexpr int kCustomersPerRadius = 9;
}  // namespace

ENGINE_REFLECT(CreativeControl_V1_5) {
    r.Field("parentCanvas", &CreativeControl_V1_5::parentCanvas)
        .Field("creativeHand", &CreativeControl_V1_5::creativeHand)
        .Field("newWorker", &CreativeControl_V1_5::newWorker)
        .Field("workerUnlockObj", &CreativeControl_V1_5::workerUnlockObj)
        .Field("Piers", &CreativeControl_V1_5::Piers)
        .Field("PiersUnlockObj", &CreativeControl_V1_5::PiersUnlockObj)
        .Field("customerManager", &CreativeControl_V1_5::customerManager)
        .Field("customers", &CreativeControl_V1_5::customers)
        .Field("AddedCustomers", &CreativeControl_V1_5::AddedCustomers)
        .Field("startTransform", &CreativeControl_V1_5::startTransform)
        .Field("numOfCustomer", &CreativeControl_V1_5::numOfCustomer)
        .Field("posGapZ", &CreativeControl_V1_5::posGapZ)
        .Field("_movingSpeed", &CreativeControl_V1_5::_movingSpeed)
        .Field("orderBubble", &CreativeControl_V1_5::orderBubble)
        .Field("playerAnimator", &CreativeControl_V1_5::playerAnimator)
        .Field("workerAnimator", &CreativeControl_V1_5::workerAnimator)
        .Field("zoomOutFieldOfView", &CreativeControl_V1_5::zoomOutFieldOfView)
        .Field("zoomSpeed", &CreativeControl_V1_5::zoomSpeed)
        .Field("spawnRadius", &CreativeControl_V1_5::spawnRadius)
        .Field("numberOfBoats", &CreativeControl_V1_5::numberOfBoats);
}

CreativeControl_V1_5::CreativeControl_V1_5()
    : crowd_(*this, customerManager, customers, AddedCustomers, _movingSpeed, orderBubble) {}

void CreativeControl_V1_5::OnFirstFrame() {
    if (playerAnimator) playerAnimator->speed = 2;
    if (workerAnimator) workerAnimator->speed = 2;
    StartRoutine(GenCustomer());
}

void CreativeControl_V1_5::EachFrame() {
    const engine::Input& input = world().input();
    if (input.KeyDown(engine::Key::Q)) CreativeHand::Toggle(creativeHand);
    if (input.KeyDown(engine::Key::Alpha1)) StartRoutine(MoveCameraRoutine());
    if (input.KeyDown(engine::Key::Alpha2)) UnlockNewWorker();
    if (input.KeyDown(engine::Key::Alpha3)) {
        UnlockNewPier();
        StartRoutine(ZoomOutRoutine());
        StartRoutine(GenCircleCustomer());
    }
    CreativeHand::Follow(world(), parentCanvas, creativeHand);
}

void CreativeControl_V1_5::UnlockNewWorker() {
    if (workerUnlockObj) workerUnlockObj->SetActive(false);
    if (newWorker) newWorker->SetActive(true);
}

void CreativeControl_V1_5::UnlockNewPier() {
    if (PiersUnlockObj) PiersUnlockObj->SetActive(false);
    for (const engine::Ref<engine::GameObject>& pier : Piers)
        if (pier) pier->SetActive(true);
}

engine::Routine CreativeControl_V1_5::GenCustomer() {
    for (int i = 0; i < numOfCustomer; ++i) {
        const glm::vec3 start =
            startTransform ? startTransform->transform().position() : glm::vec3(0);
        // The queue runs along -z from the start point. With a gap of 1.5, customer 0 stands on
        // the start and customer 3 stands 4.5 behind it.
        const glm::vec3 destination = start + glm::vec3(0, 0, -static_cast<float>(i) * posGapZ);
        if (CustomerControl* customer = crowd_.Spawn()) {
            customer->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
            // Placed relative to its own destination, so each customer walks the same distance
            // whatever its place in the queue.
            customer->transform().SetPosition(destination + glm::vec3(0, 0, -kQueueRunUp));
            crowd_.SendAndWatch(*customer, destination);
        }
        co_await engine::Seconds{kQueueInterval};
    }
}

engine::Routine CreativeControl_V1_5::GenCircleCustomer() {
    int counter = 0;
    centerPoint = kRingCentre;
    for (int i = 0; i < numberOfBoats; ++i) {
        // A random angle in radians over the full circle: customers share a radius, but their
        // spacing is uneven and two may land close together.
        const float theta = world().random().Range(0.0f, 2 * glm::pi<float>());
        const float r = spawnRadius;
        CustomerControl* customer = crowd_.Spawn();
        // The routine sleeps below, and the customer may be gone when it resumes. From then on
        // only this reference may be used, not the raw pointer.
        engine::Ref<CustomerControl> spawned = customer;
        if (customer) {
            customer->transform().SetPosition({centerPoint.x + r * std::cos(theta), centerPoint.y,
                                               centerPoint.z + r * std::sin(theta)});
            // Enabled once the customer is on the ring, so the agent begins from that position.
            if (customer->navMeshAgent) customer->navMeshAgent->SetEnabled(true);
            // Sets the direction of the walk, as forward() is read from it after the wait. With
            // radius 10 and an angle of 0 the customer stands at x = 9.88, faces -x, and is sent
            // kRingStep along that line.
            customer->transform().LookAt(centerPoint);
            co_await engine::Seconds{0.01};
            if (spawned)
                crowd_.SendAndWatch(*spawned, spawned->transform().position() +
                                                  spawned->transform().forward() * kRingStep);
        }
        co_await engine::Seconds{kRingInterval};
        // Failed spawns count too. With 20 customers, the first nine use the starting radius, the
        // next nine one more, and the last two two more. The widened radius is kept, so another
        // run starts from it, with the counter back at 0.
        if (++counter >= kCustomersPerRadius) {
            counter = 0;
            spawnRadius += 1;
        }
    }
}

engine::Routine CreativeControl_V1_5::MoveCameraRoutine() {
    engine::Camera* camera = engine::Camera::Main(world());
    if (!camera) co_return;
    // Saved before the first leg, because the return leg needs it after the camera has moved.
    originalPosition = camera->transform().position();
    // The raw camera pointer is not used after this wait. MoveCamera looks the camera up again for
    // each leg and holds it in a reference that can be tested.
    co_await StartRoutine(MoveCamera(originalPosition - glm::vec3(0, 0, moveDistance)));
    co_await engine::Seconds{waitTime};
    co_await StartRoutine(MoveCamera(originalPosition));
}

engine::Routine CreativeControl_V1_5::MoveCamera(glm::vec3 target) {
    engine::Ref<engine::Camera> camera = engine::Camera::Main(world());
    if (!camera) co_return;
    const glm::vec3 start = camera->transform().position();
    // Deriving the time from the distance keeps the pace constant: 6 units at a speed of 3 take 2
    // s. If the camera is already on the target the duration is 0, the loop is skipped and nothing
    // is divided by it. moveSpeed has to be above 0 for the pan to end.
    const float duration = glm::distance(start, target) / moveSpeed;
    // Each step counts the frame it is drawn in, so the pan ends on the frame its time runs out.
    for (float elapsed = 0; elapsed < duration;) {
        camera->transform().SetPosition(start +
                                        (target - start) * motion::Clamp01(elapsed / duration));
        elapsed += world().time().deltaTime();
        co_await engine::NextFrame{};
        if (!camera) co_return;
    }
    // The loop stops short of a fraction of 1, so this places the camera exactly on its target.
    camera->transform().SetPosition(target);
}

engine::Routine CreativeControl_V1_5::ZoomOutRoutine() {
    engine::Ref<engine::Camera> camera = engine::Camera::Main(world());
    if (!camera) co_return;
    const float start = camera->orthographicSize;
    // The absolute value lets the view widen or narrow, with zoomSpeed as the change in
    // orthographic size per second. From 5 to 8 at 1.5 takes 2 s, and after 0.5 s the size is
    // 5.75.
    const float duration = std::abs(zoomOutFieldOfView - start) / zoomSpeed;
    for (float elapsed = 0; elapsed < duration;) {
        camera->orthographicSize =
            start + motion::Clamp01(elapsed / duration) * (zoomOutFieldOfView - start);
        elapsed += world().time().deltaTime();
        co_await engine::NextFrame{};
        // The camera may have gone during the wait, so it is tested before the next write.
        if (!camera) co_return;
    }
    // Sets the exact end size. A later run that starts at this size has a duration of 0 and does
    // only this.
    camera->orthographicSize = zoomOutFieldOfView;
}
