/*
 * Sends the picked portrait id and applies the change only after a whole reply. The player takes
 * the id from the reply, the hero the id that was sent: with 7 sent and 7 answered, both hold 7.
 */
#include "protocol/account/ProtocolPlayerChangePortrait.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"

ProtocolPlayerChangePortrait::ProtocolPlayerChangePortrait(int32_t portraitId) : m_portraitId(portraitId)
{
    setCode(kCode);
}

void ProtocolPlayerChangePortrait::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_portraitId);
}

void ProtocolPlayerChangePortrait::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t portraitId = buffer->readInt32();
    // An overrun while reading the id keeps the property update from being tried.
    const bool ok = !buffer->isOverrun() && ProtocolFields::readPropertyUpdate(buffer) != -1;
    if (!ProtocolFields::readsHeld(this, ok)) return;
    Player* player = Player::sharedPlayer();
    player->setPortraitId(portraitId);
    player->getHero()->setId(m_portraitId);
}

void ProtocolPlayerChangePortrait::onFailure()
{
    ProtocolFields::readShortfall(this);
}
