/*
 * Copies the raw bytes of a record out of a reply and later feeds them to the player's own
 * readers. Capturing fills m_bytes and sets m_captured; apply() replays them only if m_captured is
 * set and a player record kind is stored. Failures in the player-record and list captures go
 * through cutShort, which empties the bytes and marks the reply.
 */
#include "protocol/DeferredRead.h"

#include <algorithm>

#include "framework/net/MIBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"

namespace {

// Troop id and three counts.
constexpr int32_t kTroopRecordBytes = 16;

// Shared by the scratch pass in capture and the real pass in apply, so both consume the bytes in
// the same way.
bool readInto(Player* player, DeferredRead::PlayerRecord record, MISocketBuffer* buffer)
{
    switch (record) {
        case DeferredRead::kPropertyUpdate:
            return player->readPropertyUpdate(buffer) != -1;
        case DeferredRead::kItemCount:
            return player->readItemCount(buffer);
        case DeferredRead::kPurchaseCount:
            return player->readPurchaseCount(buffer);
        case DeferredRead::kItems:
            return player->readItems(buffer);
        case DeferredRead::kTroops:
            return player->readTroops(buffer);
        case DeferredRead::kGears:
            return player->readGears(buffer);
        case DeferredRead::kNoPlayerRecord:
            break;
    }
    return false;
}

}  // namespace

bool DeferredRead::capture(MISocketBuffer* buffer, PlayerRecord record)
{
    bool whole = false;
    switch (record) {
        case kItemCount:
        case kPurchaseCount:
            m_bytes.clear();
            whole = take(buffer, ProtocolFields::kCountRecordBytes);
            break;
        case kItems:
            whole = captureList(buffer, ProtocolFields::kCountRecordBytes);
            break;
        case kTroops:
            whole = captureList(buffer, kTroopRecordBytes);
            break;
        case kPropertyUpdate:
        case kGears: {
            Player* scratch = Player::create();
            // The lambda selects the template overload, which keeps whatever bytes the scratch
            // player's reader consumed.
            whole = capture(buffer, [&](MISocketBuffer* b) { return readInto(scratch, record, b); });
            scratch->release();
            if (!whole) cutShort(buffer);
            break;
        }
        case kNoPlayerRecord:
            whole = cutShort(buffer);
            break;
    }
    // Must come last: captureList and the template capture both reset m_record to kNoPlayerRecord,
    // and apply would then do nothing.
    m_record = record;
    return whole;
}

bool DeferredRead::captureList(MISocketBuffer* buffer, int32_t recordBytes)
{
    m_record = kNoPlayerRecord;
    const int32_t n = ModelRead::count(buffer, recordBytes);
    if (n < 0) return cutShort(buffer);
    // The count as the replay reads it: a negative one is kept as no record.
    const auto count = static_cast<uint32_t>(n);
    // Big-endian, so 258 is stored as 0, 0, 1, 2. Three troop records then make 4 + 3 * 16 = 52
    // kept bytes.
    m_bytes = {static_cast<uint8_t>(count >> 24), static_cast<uint8_t>(count >> 16),
               static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)};
    return take(buffer, n * recordBytes);
}

void DeferredRead::apply() const
{
    Player* player = Player::sharedPlayer();
    if (player == nullptr || m_record == kNoPlayerRecord) return;
    replay([this, player](MISocketBuffer* b) { return readInto(player, m_record, b); });
}

bool DeferredRead::take(MISocketBuffer* buffer, int32_t n)
{
    // Checked before m_bytes grows, so a short reply is never partly copied.
    if (n < 0 || n > buffer->getRemaining()) return cutShort(buffer);
    const size_t kept = m_bytes.size();
    m_bytes.resize(kept + static_cast<size_t>(n));
    buffer->readBytes(m_bytes.data() + kept, n);
    m_captured = true;
    return true;
}

bool DeferredRead::cutShort(MISocketBuffer* buffer)
{
    m_bytes.clear();
    m_captured = false;
    ProtocolFields::markCutShort(buffer);
    return false;
}

void DeferredRead::keep(MISocketBuffer* buffer, int32_t start)
{
    m_bytes.clear();
    // Clamped to the length, so a read position past the end cannot add bytes that were not
    // received.
    const int32_t end = std::min(buffer->getReadPosition(), buffer->getLength());
    for (unsigned int i = 0; i < buffer->getChunkCount() && start < end; ++i) {
        MIBuffer* chunk = buffer->getChunk(i);
        if (chunk->getEnd() <= start) continue;
        const int32_t to = std::min(end, chunk->getEnd());
        // With chunks 0-100 and 100-200, start 90 and end 130, this copies 10 bytes from index 90
        // of the first, then 30 from index 0 of the second.
        const uint8_t* from = chunk->getBytes() + (start - chunk->getOffset());
        m_bytes.insert(m_bytes.end(), from, from + (to - start));
        start = to;
    }
}

MISocketBuffer* DeferredRead::copy() const
{
    const auto size = static_cast<int32_t>(m_bytes.size());
    // An empty record still gets a buffer of capacity 1.
    auto* buffer = new MISocketBuffer(size > 0 ? size : 1);
    if (size > 0) buffer->writeBytes(m_bytes.data(), size);
    return buffer;
}
