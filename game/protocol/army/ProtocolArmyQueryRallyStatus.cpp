/*
 * Reads the rally's size, its maximum and then its slots. The three are kept together: a reply
 * that fails its check leaves the sizes and the slot array at their earlier values.
 */
#include "protocol/army/ProtocolArmyQueryRallyStatus.h"

#include "model/army/TroopArmySlot.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

namespace {
// Unlocked flag, name length, player id, size.
constexpr int32_t kSlotRecordBytes = 4 + 4 + 8 + 4;
}  // namespace

ProtocolArmyQueryRallyStatus::ProtocolArmyQueryRallyStatus(TroopArmy* army)
    : ProtocolArmyRequest(kCode, army), m_slots(new CCArray())
{
}

ProtocolArmyQueryRallyStatus::~ProtocolArmyQueryRallyStatus()
{
    m_slots->release();
}

void ProtocolArmyQueryRallyStatus::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t size = buffer->readInt32();
    const int32_t sizeMax = buffer->readInt32();
    // The slots are not tried when the two sizes were cut short, and the null that results fails
    // the check below.
    CCArray* slots =
        ModelRead::intact(buffer) ? ProtocolRead::list<TroopArmySlot>(buffer, kSlotRecordBytes) : nullptr;
    if (!ProtocolFields::readsHeld(this, slots != nullptr)) return;
    m_rallySize = size;
    m_rallySizeMax = sizeMax;
    m_slots->addObjectsFromArray(slots);
}
