#include "protocol/city/ProtocolPrisonerRescue.h"

#include "model/Hero.h"
#include "model/Player.h"
#include "protocol/ReplyReader.h"

void ProtocolPrisonerRescue::onSuccess()
{
    readReply(true);
}

void ProtocolPrisonerRescue::onFailure()
{
    // A hero that was free already ends as a rescue does; the server sends the same fields.
    if (getErrorCode() == kErrorAlreadyFree) readReply(true);
    if (getErrorCode() == kErrorNotEnoughGold) readReply(false);
}

void ProtocolPrisonerRescue::readReply(bool freed)
{
    ReplyReader reply(this);
    DeferredRead gold;
    reply.defer(gold, DeferredRead::kPropertyUpdate);
    if (!reply.intact()) return;
    gold.apply();
    Player* player = Player::sharedPlayer();
    if (freed) player->getHero()->setCaptured(false);
}
