/*
 * Registers the broadcast banner and the function button group with ScreenSeams, so that other
 * screens reach them without including their classes; the button group ignores the seam's value
 * and object.
 */
#include "screens/main/MainHudScreens.h"

#include "screens/common/ScreenNames.h"
#include "screens/main/BrennmarFunButtonGroup.h"
#include "screens/main/BroadcastSprite.h"
#include "screens/main/ScreenSeams.h"

void registerMainHudScreens()
{
    ScreenSeams::setBroadcast([](const char* text) { BroadcastSprite::showBroadcast(text); });
    ScreenSeams::setPiece(ScreenNames::kBrennmarFunButtonGroup,
                          [](const ScreenSeams::Place& place, int32_t, CCObject*) -> CCNode* {
                              return BrennmarFunButtonGroup::create(place.rect, place.touchPriority, place.parent);
                          });
}
