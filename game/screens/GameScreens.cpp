/*
 * Gathers the start-up registration of the screen areas into one function and undoes it in
 * another. Areas find each other by name through ScreenSeams, where the casino, for one, puts its
 * popup factory, so a new area needs its call in this list.
 */
#include "screens/GameScreens.h"

#include "framework/PlatformBridge.h"
#include "screens/casino/CasinoScreens.h"
#include "screens/chat/ChatScreens.h"
#include "screens/city/CityBuildingScreens.h"
#include "screens/city/CityMainScreens.h"
#include "screens/city/CityPopupScreens.h"
#include "screens/combat/CombatScreens.h"
#include "screens/hero/HeroScreens.h"
#include "screens/main/MainHudScreens.h"
#include "screens/main/ScreenSeams.h"
#include "screens/order/OrderScreens.h"
#include "screens/other/OtherScreens.h"
#include "screens/shop/ShopScreens.h"
#include "screens/social/SocialScreens.h"
#include "screens/start/StartScreens.h"
#include "screens/worldmap/WorldMapScreens.h"

void registerGameScreens()
{
    registerStartScreens();
    registerCityMainScreens();
    registerCityPopupScreens();
    registerCityBuildingScreens();
    registerMainHudScreens();
    registerChatScreens();
    registerOrderScreens();
    registerShopScreens();
    registerCasinoScreens();
    registerHeroScreens();
    registerSocialScreens();
    registerOtherScreens();
    registerWorldMapScreens();
    registerCombatScreens();
}

// The undo does not mirror the list above call by call. What areas put into ScreenSeams goes with
// its reset, while a handler set elsewhere, like the platform's login handler, needs its own line
// here.
void unregisterGameScreens()
{
    unregisterOtherScreens();
    platformSetGameLoginHandler(nullptr);
    ScreenSeams::reset();
}
