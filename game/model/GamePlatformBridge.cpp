#include "model/GamePlatformBridge.h"

#include <string>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/ServerInfo.h"
#include "data/ServerInfoCache.h"
#include "data/items/Item.h"
#include "data/items/ShopItem.h"
#include "framework/PlatformBridge.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"

namespace {

std::string textOf(CCString* text)
{
    return text != nullptr ? text->getCString() : "";
}

}  // namespace

void selectServer(const char* serverName, ServerInfo* server)
{
    ServerInfoCache::sharedServerInfoCache()->setSelectedServer(server);
    platformOnServerSelected(serverName);
}

void platformPay(ShopItem* shopItem)
{
    // A served "shop.xml" may name an item "items.xml" lacks; its row still has a buy button.
    Item* item = shopItem->getItem();
    Player* player = Player::sharedPlayer();
    Account* account = AccountCache::sharedAccountCache()->getCurrentAccount();
    ServerInfo* server = account != nullptr ? account->getServerInfo() : nullptr;
    // An order the game server cannot match to a player on a server would be paid for nothing.
    if (item == nullptr || server == nullptr) {
        CCLog("payment not started: %s",
              item == nullptr ? "the offer has no item" : "the current account has no known server");
        return;
    }
    const std::string extra = platformPayExtraInformation(textOf(server->getIp()), server->getPort(),
                                                          player->getPlayerId(), item->getId(),
                                                          textOf(player->getUsername()));
    platformPayOrder(platformPayAmount(item->getParam()), textOf(item->getName()).c_str(), "", extra.c_str());
}
