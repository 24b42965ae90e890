// The upgrade advert demo: a big order, affordable buttons, a faster worker, a second one.
#include "demo/CreativeControl_V1_3.h"

#include <string>

#include "core/Motion.h"
#include "demo/CreativeCrowd.h"
#include "demo/CreativeHand.h"
#include "effects/UIPopUpEffect.h"
#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "island/OrderBubble.h"
#include "island/PlayerControl.h"

namespace {
// Acts out an upgrade story on a live island, with keys for the story beats and pointer handlers
// for the button animation. ChangeFirstOrder collects customers' agents in allCustomers, and
// AllCustomersLeave later sends everyone in that list away. SetReady gives a button its affordable
// look, and both upgrades begin with ResetButtons to take it off again. The upgrades do not check
// that a button was lit first. Each pointer handler starts its own ScaleCoro, which runs
// independently of the keys.
const engine::Colour kRed{1, 0, 0, 1};
const engine::Colour kBlack{0, 0, 0, 1};
}  // namespace

ENGINE_REFLECT(CreativeControl_V1_3) {
    r.Field("customerManager", &CreativeControl_V1_3::customerManager)
        .Field("firstButtonImage", &CreativeControl_V1_3::firstButtonImage)
        .Field("secondButtonImage", &CreativeControl_V1_3::secondButtonImage)
        .Field("firstSprite", &CreativeControl_V1_3::firstSprite)
        .Field("secondSprite", &CreativeControl_V1_3::secondSprite)
        .Field("firstSprite_ready", &CreativeControl_V1_3::firstSprite_ready)
        .Field("secondSprite_ready", &CreativeControl_V1_3::secondSprite_ready)
        .Field("firstPrice", &CreativeControl_V1_3::firstPrice)
        .Field("secondPrice", &CreativeControl_V1_3::secondPrice)
        .Field("playerAnimator", &CreativeControl_V1_3::playerAnimator)
        .Field("playerAgent", &CreativeControl_V1_3::playerAgent)
        .Field("allCustomers", &CreativeControl_V1_3::allCustomers)
        .Field("parentCanvas", &CreativeControl_V1_3::parentCanvas)
        .Field("creativeHand", &CreativeControl_V1_3::creativeHand)
        .Field("powerUpEffect", &CreativeControl_V1_3::powerUpEffect)
        .Field("worker", &CreativeControl_V1_3::worker)
        .Method("PointerEnter", &CreativeControl_V1_3::PointerEnter)
        .Method("PointerExit", &CreativeControl_V1_3::PointerExit)
        .Method("PointerClick", &CreativeControl_V1_3::PointerClick);
}

void CreativeControl_V1_3::OnFirstFrame() {
    // A slow start makes the upgrade visible: SpeedUpgrade later sets 2, four times this value.
    if (playerAnimator) playerAnimator->speed = 0.5f;
}

void CreativeControl_V1_3::EachFrame() {
    const engine::Input& input = world().input();
    if (input.KeyDown(engine::Key::Alpha1)) ChangeFirstOrder();
    if (input.KeyDown(engine::Key::Alpha2)) SpeedUpgrade();
    if (input.KeyDown(engine::Key::Alpha3)) WorkerUpgrade();
    if (input.KeyDown(engine::Key::Alpha4)) {
        SetFirstImage();
        SetSecondImage();
    }
    if (input.KeyDown(engine::Key::Q)) AllCustomersLeave();
    if (input.KeyDown(engine::Key::A)) CreativeHand::Toggle(creativeHand);
    // Runs after the toggle above, so a hand that was just shown is handled in the same frame.
    CreativeHand::Follow(world(), parentCanvas, creativeHand);
}

void CreativeControl_V1_3::ChangeFirstOrder() {
    CustomerControl* c =
        customerManager ? CreativeCrowd::ChangeFirstOrder(*customerManager) : nullptr;
    if (!c) {
        Complain("1", "needs a customer on the task board");
        return;
    }
    // No duplicate check is made: an agent listed twice is given a destination twice by
    // AllCustomersLeave.
    if (c->navMeshAgent) allCustomers.push_back(c->navMeshAgent);
}

// Undoes the sprite and price colour set by SetReady. The pop-up effect that SetReady enables is
// left as it is.
void CreativeControl_V1_3::ResetButtons() {
    if (firstButtonImage) firstButtonImage->sprite = firstSprite;
    if (secondButtonImage) secondButtonImage->sprite = secondSprite;
    if (firstPrice) firstPrice->colour = kRed;
    if (secondPrice) secondPrice->colour = kRed;
}

void CreativeControl_V1_3::PowerUpAt(const engine::Ref<engine::GameObject>& target) {
    if (!powerUpEffect || !target) return;
    engine::ParticleEffect& effect = world().Instantiate(*powerUpEffect);
    effect.transform().SetPosition(target->transform().position() + glm::vec3(0, kEffectHeight, 0));
    // The copy may come from an inactive template, in which case it has to be switched on to be
    // seen.
    if (!effect.gameObject().activeSelf()) effect.gameObject().SetActive(true);
}

void CreativeControl_V1_3::SpeedUpgrade() {
    ResetButtons();
    if (playerAnimator) PowerUpAt(&playerAnimator->gameObject());
    if (playerAnimator) playerAnimator->speed = 2;
    // At an acceleration of 80, a speed of 5 is reached in 5 / 80, about 0.06 of a second, so the
    // worker seems to start at full pace.
    if (playerAgent) {
        playerAgent->speed = 5;
        playerAgent->acceleration = 80;
    }
}

void CreativeControl_V1_3::WorkerUpgrade() {
    ResetButtons();
    // PowerUpAt needs only the worker's position, so it can run while the worker is still
    // inactive.
    PowerUpAt(worker);
    if (worker) worker->SetActive(true);
}

void CreativeControl_V1_3::SetReady(const engine::Ref<engine::Image>& image,
                                    const engine::SpriteRef& sprite,
                                    const engine::Ref<engine::Text>& price) {
    if (image) {
        image->sprite = sprite;
        if (auto* pop = image->gameObject().GetComponent<UIPopUpEffect>()) pop->SetEnabled(true);
    }
    if (price) price->colour = kBlack;
}

void CreativeControl_V1_3::SetFirstImage() {
    SetReady(firstButtonImage, firstSprite_ready, firstPrice);
}
void CreativeControl_V1_3::SetSecondImage() {
    SetReady(secondButtonImage, secondSprite_ready, secondPrice);
}

void CreativeControl_V1_3::AllCustomersLeave() {
    // The front customer is the condition for the whole step: without one nobody is sent away,
    // even if allCustomers has entries. It is used again below to find the order bubble held by
    // its customer point.
    CustomerControl* first = customerManager && !customerManager->customerList.empty()
                                 ? customerManager->customerList.front().get()
                                 : nullptr;
    if (!first) {
        Complain("Q", "needs a customer on the task board");
        return;
    }
    for (const engine::Ref<engine::NavAgent>& agent : allCustomers) {
        if (!agent) continue;
        // Looks at direct children only, so a bubble nested deeper keeps its state.
        for (engine::Transform* child : agent->transform().children())
            if (child->gameObject().name() == "OrderBubble") child->gameObject().SetActive(false);
        // Enabled before SetDestination, so the agent is on when it receives its goal.
        agent->SetEnabled(true);
        const int a = world().random().Range(10, 15);
        const int b = world().random().Range(-5, 5);
        // The z offset is at least 10, so everyone leaves towards +z, while x spreads them out.
        // With a = 12 and b = -3 the goal lies (3, 0, 12) from where the customer stands.
        agent->SetDestination(agent->transform().position() + glm::vec3(-b, 0, a));
        agent->updateRotation = true;
    }
    if (first->customerPoint && first->customerPoint->orderBubble)
        first->customerPoint->orderBubble->gameObject().SetActive(false);
    StopWorkers();
}

void CreativeControl_V1_3::StopWorkers() {
    if (playerAgent) {
        // Standing still with its heading kept: the worker's own loop may go on asking it to walk.
        playerAgent->speed = 0;
        playerAgent->updateRotation = false;
        playerAgent->ResetPath();
    }
    if (playerAnimator) playerAnimator->SetTrigger("Idle");
    // A second worker that is not yet in play has nothing to stop.
    if (!worker || !worker->activeInHierarchy()) return;
    // Climbs from the worker itself towards the root and disables the first PlayerControl it
    // meets, which may sit on a parent. The walk ends there, so a control further up stays
    // enabled.
    for (engine::Transform* at = &worker->transform(); at; at = at->parent()) {
        if (auto* control = at->gameObject().GetComponent<PlayerControl>()) {
            control->SetEnabled(false);
            return;
        }
    }
}

void CreativeControl_V1_3::PointerEnter(engine::Ref<engine::GameObject> button) {
    StartRoutine(ScaleCoro(button, 1.1f, 0.3f, false));
}

void CreativeControl_V1_3::PointerExit(engine::Ref<engine::GameObject> button) {
    StartRoutine(ScaleCoro(button, 1.0f, 0.1f, false));
}

void CreativeControl_V1_3::PointerClick(engine::Ref<engine::GameObject> button) {
    StartRoutine(ScaleCoro(button, 0.9f, 0.05f, true));
}

// The button is taken by value because the routine outlives the call that started it. A click
// makes two passes, from the current scale to s and then from s to 1, each lasting d; hovering
// makes only the first.
engine::Routine CreativeControl_V1_3::ScaleCoro(engine::Ref<engine::GameObject> button, float s,
                                                float d, bool selected) {
    glm::vec3 start = button ? button->transform().localScale() : glm::vec3(1);
    glm::vec3 target(s);
    for (int pass = 0; pass < (selected ? 2 : 1); ++pass) {
        // The fraction stays below 1 on every step. With a physics step of 0.02 and d = 0.05 the
        // fractions are 0, 0.4 and 0.8, so a click from scale 1 goes 1, 0.96, 0.92, then 0.9,
        // 0.94, 0.98.
        for (float elapsed = 0; elapsed < d; elapsed += world().time().fixedDeltaTime()) {
            if (!button) co_return;
            // For uniform scales both vectors point the same way, so only the length changes and
            // this equals a linear blend. An uneven starting scale would also turn towards the
            // even one.
            button->transform().SetLocalScale(motion::SlerpPosition(start, target, elapsed / d));
            co_await engine::PhysicsStep{};
        }
        // The second pass starts from the nominal s, not from the last scale that was drawn.
        start = glm::vec3(s);
        target = glm::vec3(1);
    }
}

void CreativeControl_V1_3::Complain(const char* key, const char* what) {
    world().log().Info("CreativeControl_V1_3 on " + gameObject().path() + ": key " + key + " " +
                       what + "; nothing done");
}
