/*
 * Ties three popup names to functions that create the popups, so that a caller can open one
 * through ScreenSeams by name. The integer argument is ignored in all three; two of them read the
 * object and check its type at run time.
 */
#include "screens/other/WonderScreens.h"

#include "core/CCArray.h"
#include "data/city/Wonder.h"
#include "model/Player.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/other/NobleTitlePopupLayer.h"
#include "screens/other/WonderPopupLayer.h"
#include "screens/other/WonderTitlePopupLayer.h"

void registerWonderScreens()
{
    ScreenSeams::setPopup(ScreenNames::kNobleTitlePopupLayer,
                          [](int32_t, CCObject*) -> MIPopupLayer* { return NobleTitlePopupLayer::create(); });
    // Object: the queried state.
    ScreenSeams::setPopup(ScreenNames::kWonderPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        auto* wonder = dynamic_cast<Wonder*>(object);
        // A null object or one of another type gives no popup.
        return wonder != nullptr ? WonderPopupLayer::create(wonder) : nullptr;
    });
    // Object: the title list, then the player they would go to when there is one.
    ScreenSeams::setPopup(ScreenNames::kWonderTitlePopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        auto* shown = dynamic_cast<CCArray*>(object);
        CCArray* titles = nullptr;
        Player* target = nullptr;
        // The parts are told apart by type, not by position, and the last of a type wins. A list
        // alone leaves target null, and a null object skips the loop and leaves both null.
        for (unsigned int i = 0; shown != nullptr && i < shown->count(); ++i) {
            CCObject* part = shown->objectAtIndex(i);
            if (auto* list = dynamic_cast<CCArray*>(part)) titles = list;
            if (auto* player = dynamic_cast<Player*>(part)) target = player;
        }
        return WonderTitlePopupLayer::create(titles, target);
    });
}
