#include "screens/combat/CombatScreens.h"

#include "screens/combat/LevelCombatMainLayer.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

void registerCombatScreens()
{
    ScreenSeams::setMainLayer(ScreenNames::kLevelCombatMainLayer, [](int32_t, CCObject*) -> MILayer* {
        LevelCombatMainLayer* scene = LevelCombatMainLayer::create();
        // A fight that cannot be played is refused with a box; the player stays where they were.
        if (scene == nullptr) ScreenActions::requestFailed();
        return scene;
    });
}
