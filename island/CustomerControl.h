// One customer: walking in, waiting, ordering, taking the units, paying and walking off.
#pragma once

#include <glm/vec3.hpp>

#include "core/GameEnums.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"

class CustomerManager;
class CustomerPoint;
class PlayerControl;
class ProductionPoint;

// One customer, cloned by the task board for one customer point: it walks in from the side,
// settles on its point's wait point, posts a TakeOrder task, then one Order task per unit once its
// order is taken, stacks the units it receives, pays for each through its point, and walks off to
// the side until it arrives, where it removes itself. While waiting it may show unhappy icons at
// random intervals; on completion it may show one happy icon.
//
// Contract:
// - Units are counted in the order their receive motions end; a motion aims at the stack height
//   counted when it starts.
// - A unit that arrives once the customer is Leaving or owes nothing more (a late or extra
//   delivery) is counted nowhere: it pays nothing, completes nothing and frees no point. The
//   first such unit is logged once.
class CustomerControl : public engine::Behaviour {
    ENGINE_CLASS(CustomerControl);

public:
    engine::Ref<engine::NavAgent> navMeshAgent;
    engine::Ref<CustomerManager> customerManager;
    engine::Ref<CustomerPoint> customerPoint;
    ProductType productType = ProductType::Coconut;
    int productAmount = 0;
    int remainingAmount = 0;
    CustomerStatus customerStatus = CustomerStatus::Enter;
    engine::Ref<PlayerControl> currentPlayer;
    engine::Ref<engine::GameObject> stackingPoint;
    float currentStackAmount = 0;
    float stackingY = 0.5f;
    engine::Ref<ProductionPoint> currentPP;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> emojiTransform;
    float emojiHappyChance = 0.4f;
    float emojiBadChance = 0.4f;
    float badMin = 1;
    float badMax = 10;
    bool shouldShowBadEmoji = true;
    engine::Ref<engine::GameObject> currentEmoji;

    void SetData(engine::Ref<CustomerManager> _customerManager, float _movingSpeed,
                 engine::Ref<CustomerPoint> _customerPoint, ProductType _productType,
                 int _productAmount);
    void SetCreativeData(engine::Ref<CustomerManager> _customerManager, float _movingSpeed,
                         ProductType _productType, int _productAmount);
    void Waiting();
    void OrderTaked();
    void AskingOrder();
    void AddOrderToTask();
    // The delivering worker runs this on the customer and awaits it.
    engine::Routine ReceiveProductMoveCorotine(float _duration,
                                               engine::Ref<engine::GameObject> moveObj,
                                               float targetY,
                                               engine::Ref<ProductionPoint> productionPoint);
    void ProductReceived();
    void OrderCompleted();
    bool IsFinishWalk() const;

    void ShowGoodEmoji();
    void ShowBadEmoji();
    engine::Routine BadEmojiCoro();

    // Still owed a unit: not leaving and with units remaining.
    bool isOwedUnit() const;

private:
    void EachFrame() override;
    // -1 toward negative world x, +1 toward positive; draws only when the direction is not fixed.
    float ChooseSide(bool fixedDirection, float waitPointX);
    // A draw in [0, 10] when `z` > 0, else in [−10, 0].
    float DrawDepthOffset(float z);
    glm::vec3 WaitPosition() const;
    void LogLateUnit(const char* what);
    engine::RoutineHandle parking_;
    bool lateUnitLogged_ = false;
};
