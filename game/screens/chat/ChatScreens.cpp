#include "screens/chat/ChatScreens.h"

#include "core/CCArray.h"
#include "model/Chat.h"
#include "screens/chat/BrennmarChatPanel.h"
#include "screens/chat/ChatOptionLayer.h"
#include "screens/chat/SelectLanguageLayer.h"
#include "screens/main/ScreenSeams.h"

void registerChatScreens()
{
    ScreenSeams::setPopup("BrennmarChatPanel", [](int32_t channelId, CCObject* chats) -> MIPopupLayer* {
        return BrennmarChatPanel::create(dynamic_cast<CCArray*>(chats), channelId, false);
    });
    ScreenSeams::setPopup("ChatOptionLayer", [](int32_t, CCObject* chat) -> MIPopupLayer* {
        auto* line = dynamic_cast<Chat*>(chat);
        return line != nullptr ? ChatOptionLayer::create(line) : nullptr;
    });
    ScreenSeams::setPopup("SelectLanguageLayer",
                          [](int32_t, CCObject*) -> MIPopupLayer* { return SelectLanguageLayer::create(); });
}
