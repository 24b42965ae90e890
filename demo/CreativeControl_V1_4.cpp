// The coin advert demo: coins poured in from the debug panel, the hand following the pointer.
#include "demo/CreativeControl_V1_4.h"

#include "controls/DebugControl.h"
#include "demo/CreativeHand.h"
#include "engine/world/World.h"

// Gives a fixed sum of coins on a key press and then, every frame, passes the hand and its canvas
// to the shared following code.
ENGINE_REFLECT(CreativeControl_V1_4) {
    r.Field("parentCanvas", &CreativeControl_V1_4::parentCanvas)
        .Field("creativeHand", &CreativeControl_V1_4::creativeHand);
}

void CreativeControl_V1_4::EachFrame() {
    if (world().input().KeyDown(engine::Key::Alpha1)) GiveCoins();
    CreativeHand::Follow(world(), parentCanvas, creativeHand);
}

void CreativeControl_V1_4::GiveCoins() {
    // Searched for on each press, so no pointer to a panel is kept between frames. If several
    // exist, the first one found gets the coins.
    const std::vector<DebugControl*> panels = world().FindComponents<DebugControl>();
    if (panels.empty()) {
        world().log().Info("CreativeControl_V1_4 on " + gameObject().path() +
                           ": key 1 needs a DebugControl in the scene; nothing done");
        return;
    }
    panels.front()->AddCoin(kCoins);
}
