// The speech bubble over a customer point: the ordered product and the units still owed.
#pragma once

#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"

class CustomerControl;

// The speech bubble over a customer point: the ordered product's picture (unless `isDynamic` is
// clear, when the authored picture stays) and the number of units, first ordered, then still owed.
class OrderBubble : public engine::Behaviour {
    ENGINE_CLASS(OrderBubble);

public:
    std::vector<engine::SpriteRef> productSprites;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::GameObject> amountFrame;
    engine::Ref<engine::WorldText> orderText;
    bool isDynamic = true;
    engine::Ref<engine::GameObject> bubbleObj;
    engine::Ref<CustomerControl> currentCustomer;

    void ShowBubble(engine::Ref<CustomerControl> customer);
    void HideBubble();
    void ReduceAmount();
};
