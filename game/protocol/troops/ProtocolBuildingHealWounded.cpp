/*
 * Sends the chosen hospital rows, then reads back the heal state: when healing ends and the
 * troops. A success has notices before that state, a shortage goes to the shared shortage reader,
 * and two other errors carry the heal state alone.
 */
#include "protocol/troops/ProtocolBuildingHealWounded.h"

#include "core/CCArray.h"
#include "data/troops/Troop.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"
#include "protocol/ProtocolReplyReader.h"
#include "protocol/troops/HospitalParam.h"

namespace {

// int64 ms until the healing ends, then the troops.
bool readHealState(MISocketBuffer* buffer, Player* player)
{
    const int64_t endsIn = buffer->readInt64();
    if (!ModelRead::intact(buffer)) return false;
    // The reply gives a duration, stored as an end time; the check above keeps a cut value from
    // replacing the one held.
    player->setHealEndTime(ModelRead::endTimeAfter(endsIn));
    return player->readTroops(buffer);
}

}  // namespace

ProtocolBuildingHealWounded::ProtocolBuildingHealWounded(CCArray* entries) : m_entries(entries)
{
    setCode(kCode);
    m_entries->retain();
}

ProtocolBuildingHealWounded::~ProtocolBuildingHealWounded()
{
    m_entries->release();
}

void ProtocolBuildingHealWounded::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* out = getSendBuffer();
    const unsigned int n = m_entries->count();
    out->writeInt32(static_cast<int32_t>(n));
    // Two rows, troop 7 with 20 and troop 9 with 5, go out as 2, 7, 20, 9, 5.
    for (unsigned int i = 0; i < n; ++i) {
        auto* entry = static_cast<HospitalParam*>(m_entries->objectAtIndex(i));
        out->writeInt32(entry->getTroop()->getId());
        out->writeInt32(entry->getAmount());
    }
}

void ProtocolBuildingHealWounded::onSuccess()
{
    ProtocolReplyReader::readStaged(getReceiveBuffer(), [](MISocketBuffer* buffer, Player* player, bool) {
        // Must run before readHealState replaces the troop counts, so that the time until now is
        // reckoned with the old ones.
        player->updateResources();
        return ProtocolRead::notices(buffer) && readHealState(buffer, player);
    });
}

void ProtocolBuildingHealWounded::onFailure()
{
    const int32_t error = getErrorCode();
    if (error == ProtocolFields::kErrorNotEnough) {
        ProtocolReplyReader::readShortageFailure(this);
    } else if (error == ProtocolFields::kErrorTimeMismatch || error == 20010) {
        // No notices come before the state here, unlike in a successful reply.
        ProtocolReplyReader::readStaged(getReceiveBuffer(), [](MISocketBuffer* buffer, Player* player, bool) {
            return readHealState(buffer, player);
        });
    }
}
