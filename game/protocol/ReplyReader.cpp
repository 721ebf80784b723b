#include "protocol/ReplyReader.h"

#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"

namespace {

// Runs read against a player made for the purpose and dropped afterwards.
template <class Read>
bool readWithScratchPlayer(MISocketBuffer* buffer, Read read)
{
    Player* scratch = Player::create();
    const bool whole = read(scratch, buffer);
    scratch->release();
    return whole;
}

}  // namespace

ReplyReader::ReplyReader(MIProtocol* message) : m_message(message), m_buffer(message->getReceiveBuffer())
{
    if (Player* player = Player::sharedPlayer()) m_allianceBadge = player->getAllianceBadgeCount();
}

bool ReplyReader::check(bool whole)
{
    if (!whole || m_buffer == nullptr || m_buffer->isOverrun()) m_read = false;
    return m_read;
}

bool ReplyReader::readRewards(CCArray* into)
{
    return check(m_read && ProtocolFields::readRewardList(m_buffer, into));
}

bool ReplyReader::deferPropertyUpdate(DeferredRead& into)
{
    return defer(into, [](MISocketBuffer* b) {
        return readWithScratchPlayer(
            b, [](Player* p, MISocketBuffer* r) { return p->readPropertyUpdate(r) != -1; });
    });
}

bool ReplyReader::deferItemCount(DeferredRead& into)
{
    return defer(into, [](MISocketBuffer* b) {
        return readWithScratchPlayer(b, [](Player* p, MISocketBuffer* r) { return p->readItemCount(r); });
    });
}

void ReplyReader::applyPropertyUpdate(const DeferredRead& read)
{
    if (Player* player = Player::sharedPlayer()) {
        read.replay([player](MISocketBuffer* b) { return player->readPropertyUpdate(b) != -1; });
    }
}

void ReplyReader::applyItemCount(const DeferredRead& read)
{
    if (Player* player = Player::sharedPlayer()) {
        read.replay([player](MISocketBuffer* b) { return player->readItemCount(b); });
    }
}

bool ReplyReader::intact()
{
    if (ProtocolFields::readsHeld(m_message, check(true))) return true;
    if (Player* player = Player::sharedPlayer()) player->setAllianceBadgeCount(m_allianceBadge);
    return false;
}

void ReplyReader::finishWith(bool whole)
{
    ProtocolFields::readsHeld(m_message, check(whole));
}
