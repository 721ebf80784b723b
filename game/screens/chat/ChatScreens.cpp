/*
 * Fills the screen seams with factory callbacks, so that other areas can open the chat screens
 * without including their classes. Each callback takes the caller's value and object, which are
 * loosely typed, and turns them into the arguments of one screen's create. Registration builds no
 * screen; one comes into being when its callback runs.
 */
#include "screens/chat/ChatScreens.h"

#include "core/CCArray.h"
#include "model/Chat.h"
#include "screens/chat/BrennmarChatPanel.h"
#include "screens/chat/BrennmarChatSprite.h"
#include "screens/chat/ChatOptionLayer.h"
#include "screens/chat/SelectLanguageLayer.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

void registerChatScreens()
{
    // The strip's own button takes touches at priority 0, whatever its host's.
    ScreenSeams::setPiece(ScreenNames::kBrennmarChatSprite,
                          [](const ScreenSeams::Place& place, int32_t, CCObject*) -> CCNode* {
                              BrennmarChatSprite* sprite = BrennmarChatSprite::create(place.rect, place.parent);
                              sprite->showPlayerLatestChats();
                              return sprite;
                          });
    ScreenSeams::setPopup(
        ScreenNames::kBrennmarChatPanel, [](int32_t channelId, CCObject* chats) -> MIPopupLayer* {
            // An object that is not a CCArray, or a null one, reaches create as a null list.
            return BrennmarChatPanel::create(dynamic_cast<CCArray*>(chats), channelId, false);
        });
    ScreenSeams::setPopup(ScreenNames::kChatOptionLayer, [](int32_t, CCObject* chat) -> MIPopupLayer* {
        auto* line = dynamic_cast<Chat*>(chat);
        // The popup acts on a chat line, so without a Chat object the answer is null.
        return line != nullptr ? ChatOptionLayer::create(line) : nullptr;
    });
    ScreenSeams::setPopup(ScreenNames::kSelectLanguageLayer,
                          [](int32_t, CCObject*) -> MIPopupLayer* { return SelectLanguageLayer::create(); });
}
