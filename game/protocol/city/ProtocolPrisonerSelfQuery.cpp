/*
 * Keeps the captor's summary from the reply, or corrects the hero's state when nobody holds him.
 */
#include "protocol/city/ProtocolPrisonerSelfQuery.h"

#include "model/Hero.h"
#include "model/Player.h"
#include "protocol/ReplyReader.h"

ProtocolPrisonerSelfQuery::~ProtocolPrisonerSelfQuery()
{
    if (m_captor != nullptr) m_captor->release();
}

void ProtocolPrisonerSelfQuery::onSuccess()
{
    ReplyReader reply(this);
    Player* captor = Player::createSummary(reply.buffer());
    reply.check(captor != nullptr);
    if (!reply.intact()) {
        // A summary may exist although the reply is not intact; it must be released here.
        if (captor != nullptr) captor->release();
        return;
    }
    m_captor = captor;
}

void ProtocolPrisonerSelfQuery::onFailure()
{
    if (getErrorCode() != kErrorNotCaptured) return;
    // The server says the hero is free, so the local flag follows.
    Player::sharedPlayer()->getHero()->setCaptured(false);
}
