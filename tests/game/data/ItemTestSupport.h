#pragma once

#include <string>

#include "data/items/ItemCache.h"
#include "game/data/SampleTextsTest.h"
#include "model/Player.h"
#include "support/PlayerHero.h"

// The sample bundle with its texts and items loaded, and a fresh current player, whose effects
// some item texts read; the shared caches and the player go again afterwards.
class SampleItemsTest : public SampleTextsTest
{
protected:
    void SetUp() override
    {
        SampleTextsTest::SetUp();
        if (HasFatalFailure()) return;
        Player* player = Player::create();
        Player::setSharedPlayer(player);
        giveHero(player);
        player->release();
        ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
    }

    void TearDown() override
    {
        Player::setSharedPlayer(nullptr);
        ItemCache::purgeSharedItemCache();
        SampleTextsTest::TearDown();
    }
};

// The text with the first attribute called name (a whole attribute, not the end of a longer
// name) given the value, or left out when value is null.
inline std::string withAttribute(std::string xml, const std::string& name, const char* value)
{
    const std::string key = " " + name + "=\"";
    const size_t at = xml.find(key);
    if (at == std::string::npos) return xml;
    const size_t end = xml.find('"', at + key.size()) + 1;
    xml.replace(at, end - at, value != nullptr ? key + value + "\"" : std::string());
    return xml;
}
