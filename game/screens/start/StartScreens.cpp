/*
 * Hands the start-up popups to the seams as factories, so that other screens can open them by name
 * without including their classes. No popup is created here: a factory makes a new one when asked,
 * and two of them give null for arguments that do not fit.
 */
#include "screens/start/StartScreens.h"

#include "data/ServerInfo.h"
#include "framework/PlatformBridge.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/start/AppNewFeaturePopupLayer.h"
#include "screens/start/LoginNewIDLayer.h"
#include "screens/start/SelectIDLayer.h"
#include "screens/start/SelectServerLayer.h"
#include "screens/start/StartLogin.h"
#include "screens/start/WelcomePopupLayer.h"

void registerStartScreens()
{
    ScreenSeams::setWelcomePopup([]() -> MIPopupLayer* { return WelcomePopupLayer::create(); });
    ScreenSeams::setPopup(ScreenNames::kSelectIDLayer,
                          [](int32_t, CCObject*) -> MIPopupLayer* { return SelectIDLayer::create(); });
    // Modes run from 0 to 3; -1 or 4 gives null.
    ScreenSeams::setPopup(ScreenNames::kSelectServerLayer, [](int32_t mode, CCObject*) -> MIPopupLayer* {
        return mode >= SelectServerLayer::kPickForWelcome && mode <= SelectServerLayer::kRegister
                   ? SelectServerLayer::create(mode)
                   : nullptr;
    });
    // The object must be a ServerInfo; null or another type gives null.
    ScreenSeams::setPopup(ScreenNames::kLoginNewIDLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        auto* server = dynamic_cast<ServerInfo*>(object);
        return server != nullptr ? LoginNewIDLayer::create(server) : nullptr;
    });
    ScreenSeams::setPopup(ScreenNames::kAppNewFeaturePopupLayer, [](int32_t, CCObject*) -> MIPopupLayer* {
        return AppNewFeaturePopupLayer::create();
    });
    platformSetGameLoginHandler([] { StartLogin::channelLogin(); });
}
