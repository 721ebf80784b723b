/*
 * Hands the reply to Player::readCampaigns and passes the outcome on to readsHeld.
 */
#include "protocol/campaign/ProtocolQueryCampaignData.h"

#include "model/Player.h"
#include "protocol/ProtocolFields.h"

void ProtocolQueryCampaignData::onSuccess()
{
    Player* player = Player::sharedPlayer();
    ProtocolFields::readsHeld(this, player->readCampaigns(getReceiveBuffer()));
}
