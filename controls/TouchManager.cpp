// Keeps the level's presses from fighting: at most one station upgrade menu open.
#include "controls/TouchManager.h"

#include "economy/ProductionUpgrade.h"

ENGINE_REFLECT(TouchManager) {}

void TouchManager::TouchEffective(TouchType, engine::Ref<ProductionUpgrade> productionUpgrade) {
    if (currentPP_Upgrade) {
        currentPP_Upgrade->CloseUpgradeMenu();
        currentPP_Upgrade = nullptr;
    }
    if (productionUpgrade) currentPP_Upgrade = productionUpgrade;
}

void TouchManager::TouchEnded(TouchType, engine::Ref<ProductionUpgrade> productionUpgrade) {
    if (productionUpgrade) productionUpgrade->CloseUpgradeMenu();
    currentPP_Upgrade = nullptr;
}
