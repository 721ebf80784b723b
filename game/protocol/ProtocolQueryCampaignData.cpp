/*
 * Loads campaign progress into the current player, refusing a reply that cannot be read; with no
 * player it stays unread.
 */
#include "protocol/ProtocolQueryCampaignData.h"

#include "model/Player.h"

void ProtocolQueryCampaignData::onSuccess()
{
    Player* player = Player::sharedPlayer();
    if (player != nullptr && !player->readCampaigns(getReceiveBuffer())) refuseReply();
}
