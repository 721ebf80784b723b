#include "protocol/map/ProtocolMapBookmarkQuery.h"

#include "model/Player.h"
#include "protocol/ProtocolFields.h"

void ProtocolMapBookmarkQuery::onSuccess()
{
    Player* player = Player::sharedPlayer();
    if (player != nullptr) ProtocolFields::readsHeld(this, player->readBookmarks(getReceiveBuffer()));
}
