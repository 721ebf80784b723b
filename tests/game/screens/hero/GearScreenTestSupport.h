#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/gear/GearCraftData.h"
#include "data/gear/GearData.h"
#include "game/screens/hero/HeroScreenTestSupport.h"

// The gear screens over the sample gear (gem_max 3, five qualities; kinds 1-6 one per type,
// crafts 1-6 one per type, ten a forging).
class GearScreenTest : public HeroScreenTest
{
protected:
    struct Piece
    {
        int32_t id;
        int32_t gear;
        int32_t quality = 1;
        int32_t rune = -1;
        bool equipped = false;
        std::vector<int32_t> gems = {0, 0, 0};
    };

    void SetUp() override
    {
        HeroScreenTest::SetUp();
        if (HasFatalFailure()) return;
        // Enough silver and rune essence to pay for a forging and a rune, so that costs show in
        // their usual colour.
        MISocketBuffer* silver = Wire().i32(800002).i64(1000000).buffer();
        Player::sharedPlayer()->readPropertyUpdate(silver);
        silver->release();
        Player::sharedPlayer()->setRuneEssence(1000000);
    }

    // The player's gear as a login brings it.
    static void setGears(const std::vector<Piece>& pieces)
    {
        Wire list = Wire().i32(static_cast<int32_t>(pieces.size()));
        for (const Piece& p : pieces) {
            list.i32(p.id);
            for (int32_t gem : p.gems) list.i32(gem);
            list.i32(p.gear).i32(p.quality).i32(p.rune).i32(p.equipped ? 1 : 0);
        }
        MISocketBuffer* buffer = list.buffer();
        Player::sharedPlayer()->readGears(buffer);
        buffer->release();
    }

    // Pairs of craft id and count.
    static void setCrafts(const std::vector<std::pair<int32_t, int32_t>>& crafts)
    {
        Player::sharedPlayer()->getGearCrafts()->removeAllObjects();
        Wire list = Wire().i32(static_cast<int32_t>(crafts.size()));
        for (const auto& [id, count] : crafts) list.i32(id).i32(count);
        MISocketBuffer* buffer = list.buffer();
        Player::sharedPlayer()->readGearCrafts(buffer);
        buffer->release();
    }

    static Wire pieceRecord(const Piece& p)
    {
        Wire record = Wire().i32(p.id);
        for (int32_t gem : p.gems) record.i32(gem);
        return record.i32(p.gear).i32(p.quality).i32(p.rune).i32(p.equipped ? 1 : 0);
    }

    static GearData* gear(int32_t id) { return Player::sharedPlayer()->getGear(id); }

    bool played(const std::string& effect) const
    {
        return std::find(facade->effects.begin(), facade->effects.end(), effect) != facade->effects.end();
    }
};
