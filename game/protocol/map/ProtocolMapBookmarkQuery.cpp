#include "protocol/map/ProtocolMapBookmarkQuery.h"

#include "model/Player.h"
#include "protocol/ProtocolFields.h"

void ProtocolMapBookmarkQuery::onSuccess()
{
    Player* player = Player::sharedPlayer();
    // The player parses the bookmarks itself; its result goes to readsHeld with this request.
    ProtocolFields::readsHeld(this, player->readBookmarks(getReceiveBuffer()));
}
