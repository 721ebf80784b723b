/*
 * Reads one record of a reply now and applies it to the model later. read() runs the reader on
 * scratch objects while m_deferred captures the bytes, and apply() replays those bytes on the
 * current player. Both go through readRecord, so the two runs parse a kind in the same way.
 */
#include "protocol/ReplyRecord.h"

#include "core/CCLog.h"
#include "data/GearData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ReplyLists.h"

namespace {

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
            // This kind has no built-in reader; it needs the overloads that take a Read.
            break;
    }
    return false;
}

}  // namespace

bool ReplyRecord::read(MISocketBuffer* reply)
{
    Player* scratchPlayer = Player::create();
    // Only kGearState touches the gear, so for the other kinds it stays null.
    GearData* scratchGear = m_kind == kGearState ? new GearData() : nullptr;
    const bool whole = read(reply, [&](MISocketBuffer* buffer) {
        return readRecord(m_kind, buffer, scratchPlayer, scratchGear);
    });
    // The scratch objects can go at once, because a replay is given its own reader.
    if (scratchGear != nullptr) scratchGear->release();
    scratchPlayer->release();
    return whole;
}

bool ReplyRecord::read(MISocketBuffer* reply, const Read& read)
{
    if (m_deferred.capture(reply, read)) return true;
    ProtocolFields::markCutShort(reply);
    return false;
}

void ReplyRecord::apply(const Read& read) const
{
    m_deferred.replay(read);
}

void ReplyRecord::apply(int32_t messageCode, int32_t gearId) const
{
    Player* player = Player::sharedPlayer();
    // Does nothing when no record was captured or nobody is logged in.
    if (!isRead() || player == nullptr) return;
    GearData* gear = nullptr;
    if (m_kind == kGearState) {
        gear = player->getGear(gearId);
        // The gear is looked up at apply time, so one that is no longer held is skipped.
        if (gear == nullptr) {
            CCLog("message %d: gear %d is not held; its state is skipped", messageCode, gearId);
            return;
        }
    }
    apply([&](MISocketBuffer* buffer) { return readRecord(m_kind, buffer, player, gear); });
}
