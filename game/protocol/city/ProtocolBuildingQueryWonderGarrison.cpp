/*
 * Reads the garrison's size, its maximum and its slots, where each slot needs at least 4 + 4 + 8 +
 * 4 = 20 bytes.
 */
#include "protocol/city/ProtocolBuildingQueryWonderGarrison.h"

#include "framework/net/MISocketBuffer.h"
#include "model/army/TroopArmySlot.h"
#include "protocol/ProtocolRead.h"

namespace {
// int32 unlocked flag, string name, int64 value, int32 value.
constexpr int32_t kMinSlotBytes = 4 + 4 + 8 + 4;
}  // namespace

ProtocolBuildingQueryWonderGarrison::ProtocolBuildingQueryWonderGarrison() : m_slots(new CCArray())
{
    setCode(kCode);
}

ProtocolBuildingQueryWonderGarrison::~ProtocolBuildingQueryWonderGarrison()
{
    m_slots->release();
}

void ProtocolBuildingQueryWonderGarrison::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t size = buffer->readInt32();
    const int32_t sizeMax = buffer->readInt32();
    if (buffer->isOverrun()) return;
    if (ProtocolRead::records(buffer, m_slots, kMinSlotBytes, &ProtocolRead::created<TroopArmySlot>) < 0)
        return;
    // The sizes are stored last, so if the header or the slots cannot be read, both keep their
    // earlier values.
    m_size = size;
    m_sizeMax = sizeMax;
}
