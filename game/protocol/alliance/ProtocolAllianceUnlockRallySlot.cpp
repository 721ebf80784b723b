/*
 * Sends the army's location, the slot index and the target, then updates the item count and the
 * slot from the reply. Success and two of the failures share readReply, which is told which parts
 * the reply carries. Both parts are held back until the whole reply has been read, so the count
 * and the slot change together or not at all.
 */
#include "protocol/alliance/ProtocolAllianceUnlockRallySlot.h"

#include "framework/net/MISocketBuffer.h"
#include "model/army/TroopArmy.h"
#include "model/army/TroopArmySlot.h"
#include "protocol/ReplyReader.h"

ProtocolAllianceUnlockRallySlot::ProtocolAllianceUnlockRallySlot(TroopArmy* army, int32_t slotIndex,
                                                                 TroopArmySlot* slot, int32_t target)
    : m_army(army), m_slotIndex(slotIndex), m_slot(slot), m_target(target)
{
    setCode(kCode);
    // Both objects are used without a null check, here and later, so the caller must pass real
    // ones.
    m_army->retain();
    m_slot->retain();
}

ProtocolAllianceUnlockRallySlot::~ProtocolAllianceUnlockRallySlot()
{
    m_army->release();
    m_slot->release();
}

void ProtocolAllianceUnlockRallySlot::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    m_army->writeLocation(buffer);
    buffer->writeInt32(m_slotIndex);
    buffer->writeInt32(m_target);
}

void ProtocolAllianceUnlockRallySlot::onSuccess()
{
    readReply(true, true);
}

void ProtocolAllianceUnlockRallySlot::onFailure()
{
    // A slot that was already unlocked comes back with its state but no item count; a shortage
    // comes back with the item count but no slot. Other errors read nothing.
    if (getErrorCode() == kErrorAlreadyUnlocked) readReply(false, true);
    if (getErrorCode() == kErrorNotEnough) readReply(true, false);
}

void ProtocolAllianceUnlockRallySlot::readReply(bool withItemCount, bool withSlot)
{
    ReplyReader reply(this);
    DeferredRead itemCount;
    DeferredRead slotState;
    if (withItemCount) reply.defer(itemCount, DeferredRead::kItemCount);
    if (withSlot) {
        // The first pass reads into a scratch slot to learn whether the record is whole; m_slot is
        // filled later by replaying the same bytes.
        reply.defer(slotState, [](MISocketBuffer* buffer) {
            TroopArmySlot* scratch = TroopArmySlot::create();
            const bool whole = scratch->readFromBuffer(buffer);
            scratch->release();
            return whole;
        });
    }
    if (!reply.intact()) return;
    itemCount.apply();
    slotState.replay([this](MISocketBuffer* buffer) { return m_slot->readFromBuffer(buffer); });
}
