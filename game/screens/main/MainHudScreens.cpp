#include "screens/main/MainHudScreens.h"

#include "screens/common/ScreenNames.h"
#include "screens/main/BrennmarFunButtonGroup.h"
#include "screens/main/BroadcastSprite.h"
#include "screens/main/ScreenSeams.h"

void registerMainHudScreens()
{
    ScreenSeams::setBroadcast([](const char* text) { BroadcastSprite::showBroadcast(text); });
    ScreenSeams::setNode(ScreenNames::kBrennmarFunButtonGroup,
                         [](int32_t touchPriority, CCObject*) -> CCNode* {
                             return BrennmarFunButtonGroup::createUnplaced(touchPriority);
                         });
}
