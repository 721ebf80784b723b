/*
 * Sends the member's id and new title, then updates the leader and officer list locally, as
 * nothing is read from the reply. The leader is an officer too, so both must change together.
 */
#include "protocol/alliance/ProtocolAllianceChangeTitle.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"

namespace {

// Officers are matched by player id: the summary a screen holds may be another object than the
// one in the member list.
void removeOfficer(CCArray* officers, int64_t playerId)
{
    // Runs from the end because a removal shifts the later entries: three officers are visited as
    // 2, 1, 0, and an empty list ends at once.
    for (unsigned int i = officers->count(); i-- > 0;) {
        if (static_cast<Player*>(officers->objectAtIndex(i))->getPlayerId() == playerId)
            officers->removeObjectAtIndex(i);
    }
}

}  // namespace

ProtocolAllianceChangeTitle::ProtocolAllianceChangeTitle(Alliance* alliance, Player* member, int32_t title)
    : AllianceEditRequest(kCode, alliance), m_member(member), m_title(title)
{
    m_member->retain();
}

ProtocolAllianceChangeTitle::~ProtocolAllianceChangeTitle()
{
    m_member->release();
}

void ProtocolAllianceChangeTitle::encode()
{
    AllianceEditRequest::encode();
    getSendBuffer()->writeInt64(m_member->getPlayerId());
    getSendBuffer()->writeInt32(m_title);
}

void ProtocolAllianceChangeTitle::onSuccess()
{
    Alliance* target = alliance();
    CCArray* officers = target->getOfficers();
    switch (m_title) {
        case kMember:
            removeOfficer(officers, m_member->getPlayerId());
            break;
        case kLeader:
            // The old leader must be taken off the list before setLeader() replaces it, and ends
            // up with no office.
            if (Player* leader = target->getLeader()) removeOfficer(officers, leader->getPlayerId());
            target->setLeader(m_member);
            // Removing before adding keeps one entry for a member who already was an officer, such
            // as a chancellor made leader.
            removeOfficer(officers, m_member->getPlayerId());
            officers->addObject(m_member);
            break;
        case kChancellor:
            removeOfficer(officers, m_member->getPlayerId());
            officers->addObject(m_member);
            break;
        default:
            break;
    }
}
