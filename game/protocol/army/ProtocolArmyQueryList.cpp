/*
 * Sends the list kind and reads two badge counts followed by the armies. The counts and armies are
 * stored once the reply has passed its check, and the shared player then gets the sum of both
 * counts as his army badge.
 */
#include "protocol/army/ProtocolArmyQueryList.h"

#include <algorithm>
#include <limits>

#include "model/Player.h"
#include "model/army/TroopArmy.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

namespace {
constexpr int32_t kArmyRecordBytes = 12;
}

ProtocolArmyQueryList::ProtocolArmyQueryList(int32_t listKind) : m_listKind(listKind), m_armies(new CCArray())
{
    setCode(kCode);
}

ProtocolArmyQueryList::~ProtocolArmyQueryList()
{
    m_armies->release();
}

void ProtocolArmyQueryList::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_listKind);
}

void ProtocolArmyQueryList::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t own = buffer->readInt32();
    const int32_t enemy = buffer->readInt32();
    // The list is read only if both counts arrived whole; a null list makes the check below give
    // up before any member or the player changes.
    CCArray* armies =
        ModelRead::intact(buffer) ? ProtocolRead::list<TroopArmy>(buffer, kArmyRecordBytes) : nullptr;
    if (!ProtocolFields::readsHeld(this, armies != nullptr)) return;
    m_ownBadgeCount = own;
    m_enemyBadgeCount = enemy;
    m_armies->addObjectsFromArray(armies);
    // The two tabs' counts add up in 64 bits so that hostile ones cannot wrap.
    const int64_t sum = static_cast<int64_t>(own) + enemy;
    // Counts of 2 and 3 give a badge of 5, while 2000000000 and 1000000000 add up to 3000000000
    // and are held at 2147483647.
    const int64_t badge =
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    Player::sharedPlayer()->setArmyBadgeCount(static_cast<int32_t>(badge));
}
