#include "screens/main/MainHudScreens.h"

#include "screens/chat/BrennmarChatSprite.h"
#include "screens/main/BrennmarFunButtonGroup.h"
#include "screens/main/BroadcastSprite.h"
#include "screens/main/ScreenSeams.h"

void registerMainHudScreens()
{
    ScreenSeams::setBroadcast([](const char* text) { BroadcastSprite::showBroadcast(text); });
    ScreenSeams::setNode("BrennmarFunButtonGroup", [](int32_t touchPriority, CCObject*) -> CCNode* {
        return BrennmarFunButtonGroup::createUnplaced(touchPriority);
    });
    ScreenSeams::setNode("BrennmarChatSprite", [](int32_t, CCObject*) -> CCNode* {
        BrennmarChatSprite* sprite = BrennmarChatSprite::createUnplaced();
        sprite->showPlayerLatestChats();
        return sprite;
    });
}
