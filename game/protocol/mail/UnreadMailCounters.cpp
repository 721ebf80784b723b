/*
 * Reads the two unread counters and turns their sum into the player's badge.
 */
#include "protocol/mail/UnreadMailCounters.h"

#include <algorithm>
#include <limits>

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"

void UnreadMailCounters::read(MISocketBuffer* buffer)
{
    m_mails = buffer->readInt32();
    m_reports = buffer->readInt32();
}

void UnreadMailCounters::applyToPlayer() const
{
    Player* player = Player::sharedPlayer();
    // Two counters near the int32 limit must not wrap into a negative badge.
    const int64_t sum = int64_t{m_mails} + int64_t{m_reports};
    // For example, 2147483647 + 1 is 2147483648 in 64 bits and is stored as 2147483647; a sum of
    // -3 is stored as 0.
    player->setUnreadMailCount(
        static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max())));
}

void UnreadMailCounters::readWholeReply(MISocketBuffer* buffer)
{
    // A separate object takes the values first, so an overrun leaves the current counters and the
    // badge untouched.
    UnreadMailCounters read;
    read.read(buffer);
    if (buffer->isOverrun()) return;
    *this = read;
    applyToPlayer();
}
