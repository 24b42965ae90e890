// The expansion advert demo: a queue walking in, the camera panning out, piers and a ring.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "demo/CreativeCrowd.h"
#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Canvas.h"

class CustomerControl;
class CustomerManager;
class OrderBubble;

// The expansion advert demo: a queue of demo customers walks in by itself at the start (its head
// places a 99-unit order at customer point 0), and the keyboard then drives the rest: Q shows or
// hides the hand pointer, 1 pans the world camera out along −z and back, 2 hires the new worker,
// 3 opens the piers, zooms the (orthographic) camera out and sends a ring of customers toward the
// island's centre from every side. The ring's radius grows by 1 after every 9 customers and keeps
// its value between rings.
class CreativeControl_V1_5 : public engine::Behaviour {
    ENGINE_CLASS(CreativeControl_V1_5);

public:
    static constexpr float kQueueInterval = 0.5f;
    static constexpr float kRingInterval = 0.15f;
    static constexpr float kQueueRunUp = 15;
    static constexpr float kRingStep = 4;

    engine::Ref<engine::Canvas> parentCanvas;
    engine::Ref<engine::GameObject> creativeHand;
    engine::Ref<engine::GameObject> newWorker;
    engine::Ref<engine::GameObject> workerUnlockObj;
    std::vector<engine::Ref<engine::GameObject>> Piers;
    engine::Ref<engine::GameObject> PiersUnlockObj;
    engine::Ref<CustomerManager> customerManager;
    std::vector<engine::Ref<CustomerControl>> customers;
    std::vector<engine::Ref<CustomerControl>> AddedCustomers;
    engine::Ref<engine::GameObject> startTransform;
    int numOfCustomer = 0;
    float posGapZ = 1;
    float _movingSpeed = 4;
    engine::Ref<OrderBubble> orderBubble;
    engine::Ref<engine::Animator> playerAnimator;
    engine::Ref<engine::Animator> workerAnimator;

private:
    float moveDistance = 9;
    float moveSpeed = 3;
    float waitTime = 0.5f;
    glm::vec3 originalPosition{0.0f};

public:
    float zoomOutFieldOfView = 60;
    float zoomSpeed = 2;
    glm::vec3 centerPoint{0.0f};
    float spawnRadius = 10;
    int numberOfBoats = 30;

    CreativeControl_V1_5();

    void UnlockNewWorker();
    void UnlockNewPier();
    engine::Routine GenCustomer();
    engine::Routine GenCircleCustomer();
    engine::Routine MoveCameraRoutine();
    engine::Routine MoveCamera(glm::vec3 target);
    engine::Routine ZoomOutRoutine();

    glm::vec3 panStart() const { return originalPosition; }

private:
    void OnFirstFrame() override;
    void EachFrame() override;

    CreativeCrowd crowd_;
};
