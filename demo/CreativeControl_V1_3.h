// The upgrade advert demo: a big order, affordable buttons, a faster worker, a second one.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/ParticleEffect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CustomerManager;

// The upgrade advert demo on a running island, driven from the keyboard: 1 blows the first
// customer's order up to 99 units, 4 lights both upgrade buttons as affordable, 2 buys a speed
// upgrade for the worker, 3 hires a second worker (each with a power-up effect and both buttons
// back to their normal look), Q sends every listed customer off the island and stops the
// workers, A shows or hides the hand pointer, which then follows the pointer (CreativeHand).
// The buttons' pointer handlers run small scale routines stepped at the physics step.
//
// Contract: keys 1 and Q need a customer on the task board; without one they do nothing and log
// one line. Scale routines on one button overlap: each sets the scale at every physics step until
// its own time runs out, with no final snap.
class CreativeControl_V1_3 : public engine::Behaviour {
    ENGINE_CLASS(CreativeControl_V1_3);

public:
    static constexpr float kEffectHeight = 1.35f;

    engine::Ref<CustomerManager> customerManager;
    engine::Ref<engine::Image> firstButtonImage;
    engine::Ref<engine::Image> secondButtonImage;
    engine::SpriteRef firstSprite;
    engine::SpriteRef secondSprite;
    engine::SpriteRef firstSprite_ready;
    engine::SpriteRef secondSprite_ready;
    engine::Ref<engine::Text> firstPrice;
    engine::Ref<engine::Text> secondPrice;
    engine::Ref<engine::Animator> playerAnimator;
    engine::Ref<engine::NavAgent> playerAgent;
    std::vector<engine::Ref<engine::NavAgent>> allCustomers;
    engine::Ref<engine::Canvas> parentCanvas;
    engine::Ref<engine::GameObject> creativeHand;
    engine::Ref<engine::ParticleEffect> powerUpEffect;
    engine::Ref<engine::GameObject> worker;

    void ChangeFirstOrder();
    void SpeedUpgrade();
    void WorkerUpgrade();
    void SetFirstImage();
    void SetSecondImage();
    void AllCustomersLeave();

    void PointerEnter(engine::Ref<engine::GameObject> button);
    void PointerExit(engine::Ref<engine::GameObject> button);
    void PointerClick(engine::Ref<engine::GameObject> button);

private:
    void OnFirstFrame() override;
    void EachFrame() override;

    void ResetButtons();
    void PowerUpAt(const engine::Ref<engine::GameObject>& target);
    static void SetReady(const engine::Ref<engine::Image>& image, const engine::SpriteRef& sprite,
                         const engine::Ref<engine::Text>& price);
    void StopWorkers();
    engine::Routine ScaleCoro(engine::Ref<engine::GameObject> button, float s, float d,
                              bool selected);
    void Complain(const char* key, const char* what);
};
