// The customer-queue advert demo, driven from the keyboard: price menu, crowd, bar, worker.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "demo/CreativeCrowd.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"

class CustomerControl;
class CustomerManager;
class OrderBubble;

// The customer-queue advert demo, driven from the keyboard: 1 shows the price menu, 2 walks a
// crowd of `numOfCustomer` demo customers into a grid of rows of five (the first of them places a
// 99-unit order at customer point 0), 3 plays the bar clip, 4 walks a worker along a fixed path
// while the speed-floor strip under it grows and shrinks. Each press starts anew; what already
// runs goes on.
class CreativeControl_V1_1 : public engine::Behaviour {
    ENGINE_CLASS(CreativeControl_V1_1);

public:
    static constexpr int kRowWidth = 5;
    static constexpr float kSpawnInterval = 0.5f;

    engine::Ref<engine::GameObject> PriceMenu;
    engine::Ref<CustomerManager> customerManager;
    engine::Ref<engine::ClipPlayer> barAni;
    std::vector<engine::Ref<CustomerControl>> customers;
    std::vector<engine::Ref<CustomerControl>> AddedCustomers;
    engine::Ref<engine::GameObject> startTransform;
    int numOfCustomer = 0;
    float posGapX = 1;
    float posGapZ = 1;
    float _movingSpeed = 4;
    engine::Ref<OrderBubble> orderBubble;
    engine::Ref<engine::Animator> playerAnimator;
    engine::Ref<engine::Animator> workerAnimator;
    engine::Ref<engine::SpriteRenderer> SpeedFloorRender;

    CreativeControl_V1_1();

    // Where the grid's customer `index` (counted from 0) is sent, relative to `startTransform`.
    glm::vec3 GridOffset(int index) const;

    engine::Routine GenCustomer();
    engine::Routine FloorCoro();
    engine::Routine MoveNPC(glm::vec3 direction, float moveDuration, float moveSpeed);

private:
    void OnFirstFrame() override;
    void EachFrame() override;

    void PlayBarAni();
    void ChangeFirstOrder();
    engine::Routine StripPhase(float height);
    void WorkerTrigger(const char* name);

    CreativeCrowd crowd_;
};
