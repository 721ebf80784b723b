#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/CCPoolManager.h"
#include "engine.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "support/PlayerHero.h"

// Wire bytes as the server sends them, written here big-endian by hand so the readers under
// test are checked against an independent encoding.
class Wire
{
public:
    Wire& i32(int32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8) m_bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
        return *this;
    }
    Wire& i64(int64_t v)
    {
        for (int shift = 56; shift >= 0; shift -= 8) m_bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> shift));
        return *this;
    }
    Wire& str(const std::string& text)
    {
        i32(static_cast<int32_t>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    Wire& add(const Wire& other)
    {
        m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
        return *this;
    }
    size_t size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

    // A receive buffer holding the first n bytes (all by default); owned by the caller.
    MISocketBuffer* buffer(size_t n = SIZE_MAX) const
    {
        if (n > m_bytes.size()) n = m_bytes.size();
        auto* buffer = new MISocketBuffer(static_cast<int32_t>(n) + 1);
        if (n > 0) buffer->writeBytes(m_bytes.data(), static_cast<int32_t>(n));
        return buffer;
    }

private:
    std::vector<uint8_t> m_bytes;
};

// A manual engine clock, and the current player put back as it was found.
class ModelTest : public testing::Test
{
protected:
    ModelTest() { CCClock::setShared(&clock); }
    ~ModelTest() override
    {
        Player::setSharedPlayer(nullptr);
        CCPoolManager::sharedPoolManager()->pop();
        CCClock::setShared(nullptr);
    }

    // A fresh current player.
    Player* installPlayer()
    {
        Player* player = Player::create();
        Player::setSharedPlayer(player);
        giveHero(player);
        player->release();
        return player;
    }
    int64_t now() const { return 5000000000000LL; }
    void advanceMillis(int64_t ms) { clock.advance(ms * 1000); }

    CCManualClock clock{CCClockTime{5000000000LL, 0}};
};
