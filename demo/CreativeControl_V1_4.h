// The coin advert demo: coins poured in from the debug panel, the hand following the pointer.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Canvas.h"

// The coin advert demo: digit 1 gives 5000 coins through the scene's debug panel, and the hand
// pointer follows the pointer (CreativeHand), shown as authored. Without a DebugControl in the
// scene the key does nothing and logs one line.
class CreativeControl_V1_4 : public engine::Behaviour {
    ENGINE_CLASS(CreativeControl_V1_4);

public:
    static constexpr int kCoins = 5000;

    engine::Ref<engine::Canvas> parentCanvas;
    engine::Ref<engine::GameObject> creativeHand;

private:
    void EachFrame() override;
    void GiveCoins();
};
