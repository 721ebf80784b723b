/*
 * Keeps one running verdict on a reply in m_read: the first failure clears it, and later reads are
 * then skipped.
 */
#include "protocol/ReplyReader.h"

#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

ReplyReader::ReplyReader(MIProtocol* message) : m_message(message), m_buffer(message->getReceiveBuffer())
{
    // Taken before any read can change the badge, so that intact() can put it back.
    if (Player* player = Player::sharedPlayer()) m_allianceBadge = player->getAllianceBadgeCount();
}

bool ReplyReader::check(bool whole)
{
    if (!whole || m_buffer == nullptr || m_buffer->isOverrun()) m_read = false;
    return m_read;
}

bool ReplyReader::readRewards(CCArray* into)
{
    return check(m_read && ProtocolRead::rewards(m_buffer, into));
}

bool ReplyReader::intact()
{
    // Passing true adds no failure of its own but still picks up an overrun buffer.
    if (ProtocolFields::readsHeld(m_message, check(true))) return true;
    if (Player* player = Player::sharedPlayer()) player->setAllianceBadgeCount(m_allianceBadge);
    return false;
}

void ReplyReader::finishWith(bool whole)
{
    ProtocolFields::readsHeld(m_message, check(whole));
}
