/*
 * Reads the reply shared by several requests about one gear: a player record, then the gear's
 * state, applied only after both were read. The derived request picks the kind of record, and the
 * gear is looked up by id when the reply arrives.
 */
#include "protocol/gear/ProtocolGearStateRequest.h"

#include "core/CCLog.h"
#include "data/gear/GearData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"

ProtocolGearStateRequest::ProtocolGearStateRequest(int32_t code, int32_t gearId) : m_gearId(gearId)
{
    setCode(code);
}

void ProtocolGearStateRequest::readRecordAndGearState(DeferredRead::PlayerRecord first)
{
    MISocketBuffer* buffer = getReceiveBuffer();
    DeferredRead record;
    DeferredRead state;
    record.capture(buffer, first);
    // The state is read into a gear of its own first.
    auto* scratch = new GearData();
    // This trial read shows whether the state parses. If not, the buffer is marked, and the check
    // below drops the record too.
    if (!state.capture(buffer, [scratch](MISocketBuffer* b) { return scratch->readFromBuffer(b); }))
        ProtocolFields::markCutShort(buffer);
    scratch->release();
    if (buffer->isOverrun()) return;
    record.apply();
    Player* player = Player::sharedPlayer();
    GearData* gear = player->getGear(m_gearId);
    if (gear == nullptr) {
        CCLog("message %d: gear %d is not held; its state is skipped", getCode(), m_gearId);
        return;
    }
    state.replay([gear](MISocketBuffer* b) { return gear->readFromBuffer(b); });
}
