#include "protocol/ReplyRecord.h"

#include <algorithm>

#include "core/CCLog.h"
#include "data/GearData.h"
#include "framework/net/MIBuffer.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ReplyLists.h"

namespace {

// The bytes of the reply between two read positions, read position unmoved.
std::vector<uint8_t> copyBytes(MISocketBuffer* reply, int32_t from, int32_t to)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(std::max(0, to - from)));
    for (unsigned int i = 0; i < reply->getChunkCount() && from < to; ++i) {
        MIBuffer* chunk = reply->getChunk(i);
        if (from >= chunk->getEnd()) continue;
        const int32_t end = std::min(to, chunk->getEnd());
        const uint8_t* start = chunk->getBytes() + (from - chunk->getOffset());
        bytes.insert(bytes.end(), start, start + (end - from));
        from = end;
    }
    return bytes;
}

bool readRecord(ReplyRecord::Kind kind, MISocketBuffer* buffer, Player* player, GearData* gear)
{
    switch (kind) {
        case ReplyRecord::kPropertyUpdate:
            return player->readPropertyUpdate(buffer) != -1;
        case ReplyRecord::kItemCount:
            return player->readItemCount(buffer);
        case ReplyRecord::kItems:
            return player->readItems(buffer);
        case ReplyRecord::kGears:
            return player->readGears(buffer);
        case ReplyRecord::kGearState:
            return gear->readFromBuffer(buffer);
        case ReplyRecord::kOther:
            break;
    }
    return false;
}

}  // namespace

bool ReplyRecord::read(MISocketBuffer* reply)
{
    Player* scratchPlayer = Player::create();
    GearData* scratchGear = m_kind == kGearState ? new GearData() : nullptr;
    const bool whole = read(reply, [&](MISocketBuffer* buffer) {
        return readRecord(m_kind, buffer, scratchPlayer, scratchGear);
    });
    if (scratchGear != nullptr) scratchGear->release();
    scratchPlayer->release();
    return whole;
}

bool ReplyRecord::read(MISocketBuffer* reply, const Read& read)
{
    m_read = false;
    m_bytes.clear();
    const int32_t start = reply->getReadPosition();
    if (!read(reply) || reply->isOverrun()) {
        ReplyLists::markCutShort(reply);
        return false;
    }
    m_bytes = copyBytes(reply, start, reply->getReadPosition());
    m_read = true;
    return true;
}

void ReplyRecord::apply(const Read& read) const
{
    if (!m_read) return;
    auto* buffer = new MISocketBuffer(static_cast<int32_t>(m_bytes.size()) + 1);
    if (!m_bytes.empty()) buffer->writeBytes(m_bytes.data(), static_cast<int32_t>(m_bytes.size()));
    read(buffer);
    buffer->release();
}

void ReplyRecord::apply(int32_t messageCode, int32_t gearId) const
{
    Player* player = Player::sharedPlayer();
    if (!m_read || player == nullptr) return;
    GearData* gear = nullptr;
    if (m_kind == kGearState) {
        gear = player->getGear(gearId);
        if (gear == nullptr) {
            CCLog("message %d: gear %d is not held; its state is skipped", messageCode, gearId);
            return;
        }
    }
    apply([&](MISocketBuffer* buffer) { return readRecord(m_kind, buffer, player, gear); });
}
