/*
 * Registers factories for the hero screens with ScreenSeams, so other areas can open them by name
 * without including their classes. Each factory receives a plain number and a CCObject, and turns
 * them into what the screen's create expects. Registration has to run before any of these screens
 * is asked for.
 */
#include "screens/hero/HeroScreens.h"

#include "framework/net/MIMainLayer.h"
#include "core/CCArray.h"
#include "data/gear/GearGemEmbedParam.h"
#include "model/Player.h"
#include "screens/common/ScreenNames.h"
#include "screens/hero/GearForgePopupLayer.h"
#include "screens/hero/GearPopupLayer.h"
#include "screens/hero/HeroSprite.h"
#include "screens/hero/InventoryPopupLayer.h"
#include "screens/hero/LevelupPopupLayer.h"
#include "screens/hero/PlayerInPrisonPopupLayer.h"
#include "screens/hero/PlayerPopupLayer.h"
#include "screens/main/ScreenSeams.h"

void registerHeroScreens()
{
    ScreenSeams::setPiece(ScreenNames::kHeroSprite, [](const ScreenSeams::Place& place, int32_t, CCObject*) -> CCNode* {
        return HeroSprite::create(place.rect, place.touchPriority, place.parent);
    });
    ScreenSeams::setLevelupPopup(
        [](int32_t oldLevel, int32_t level, int32_t oldPoints, int32_t points, MIPopupLayer* over) {
            LevelupPopupLayer* popup = LevelupPopupLayer::create(oldLevel, level, oldPoints, points);
            // With a popup given, the level-up popup opens as its child; without one, the current
            // main layer shows it.
            if (over != nullptr) {
                over->showChildPopup(popup, 0);
            } else {
                MIMainLayer::getCurrentMainLayer()->showPopup(popup);
            }
        });
    ScreenSeams::setPopup(ScreenNames::kPlayerPopupLayer,
                          [](int32_t, CCObject*) -> MIPopupLayer* { return PlayerPopupLayer::create(); });
    ScreenSeams::setPopup(ScreenNames::kPlayerInPrisonPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        // The cast yields null if the object is not a Player, and that null is passed on to
        // create.
        return PlayerInPrisonPopupLayer::create(dynamic_cast<Player*>(object));
    });
    ScreenSeams::setPopup(ScreenNames::kInventoryPopupLayer, [](int32_t mode, CCObject* object) -> MIPopupLayer* {
        // The mode counts only together with a target: mode 1 with a GearGemEmbedParam opens for
        // embedding, while mode 1 with null or another kind of object falls back to
        // kInventoryMode.
        auto* target = dynamic_cast<GearGemEmbedParam*>(object);
        // Embedding needs the gear and slot; without them it is the plain inventory.
        return InventoryPopupLayer::create(target != nullptr ? mode : InventoryPopupLayer::kInventoryMode, target);
    });
    // The gear types to list, the first one selected (a CCArray of CCInteger); one type hides the tabs.
    ScreenSeams::setPopup(ScreenNames::kGearPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        // The object has to be a CCArray with at least one CCInteger, because
        // GearPopupLayer::create reads entry 0 straight away.
        return GearPopupLayer::create(dynamic_cast<CCArray*>(object));
    });
    ScreenSeams::setPopup(ScreenNames::kGearForgePopupLayer,
                          [](int32_t, CCObject*) -> MIPopupLayer* { return GearForgePopupLayer::create(); });
}
