#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/Building.h"
#include "data/BuildingCache.h"
#include "data/BuildingData.h"
#include "framework/MI.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MISocketBuffer.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "model/Player.h"
#include "protocol/ProtocolBuildingQueryStronghold.h"
#include "screens/city/BuildingSprite.h"
#include "screens/city/MyCityBackgroundLayer.h"
#include "screens/city/MyCityMainLayer.h"
#include "screens/city/OpenBuildingPopup.h"
#include "screens/main/ScreenSeams.h"

namespace {

// The sample data, a player holding the given building levels and the city on stage.
class MyCityMainLayerTest : public ProtocolRoundTripTest
{
protected:
    void SetUp() override
    {
        ProtocolRoundTripTest::SetUp();
        data = std::make_unique<SampleGameData>();
        ASSERT_FALSE(data->failed);
        Player* player = Player::create();
        Player::setSharedPlayer(player);
        player->release();
    }

    void TearDown() override
    {
        ScreenSeams::reset();
        MyCityMainLayer::setEnterAction(-1, -1);
        Player::setSharedPlayer(nullptr);
        ProtocolRoundTripTest::TearDown();
        data.reset();
    }

    static void setLevel(int32_t id, int32_t level)
    {
        auto* building = new BuildingData();
        MISocketBuffer* buffer = Wire().i32(id).i32(level).buffer();
        building->readFromBuffer(buffer);
        buffer->release();
        Player::sharedPlayer()->getBuildings()->addObject(building);
        building->release();
    }

    MyCityMainLayer* enterCity()
    {
        MI::sharedMI()->replaceMainLayer(MyCityMainLayer::create(), nullptr);
        for (int i = 0; i < 90; ++i) tick();
        return dynamic_cast<MyCityMainLayer*>(MIMainLayer::getCurrentMainLayer());
    }

    static BuildingSprite* spriteOf(MyCityMainLayer* city, int32_t id)
    {
        CCArray* children = city->getBackgroundLayer()->getContainer()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* sprite = dynamic_cast<BuildingSprite*>(children->objectAtIndex(i));
            if (sprite != nullptr && sprite->getBuilding()->getId() == id) return sprite;
        }
        return nullptr;
    }

    // Taps the centre of the sprite through the view (y down).
    void tapOn(CCNode* node)
    {
        const CCPoint centre = node->convertToWorldSpace(CCPoint(node->getContentSize().width / 2, node->getContentSize().height / 2));
        tap(centre.x, kHeight - centre.y);
    }

    std::unique_ptr<SampleGameData> data;
};

TEST_F(MyCityMainLayerTest, TheCityReplacesTheScreenAndDrawsEachBuildingByItsLevel)
{
    setLevel(0, 3);
    setLevel(9, 0);
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->getTag(), 400000);
    BuildingSprite* stronghold = spriteOf(city, 0);
    BuildingSprite* barrack = spriteOf(city, 9);
    ASSERT_NE(stronghold, nullptr);
    ASSERT_NE(barrack, nullptr);
    EXPECT_TRUE(stronghold->getImageSprite()->isVisible());
    ASSERT_NE(barrack->getNotBuiltSprite(), nullptr);
    EXPECT_TRUE(barrack->getNotBuiltSprite()->isVisible());
    EXPECT_FALSE(barrack->getImageSprite()->isVisible());

    // A building the player never held a record of is not built, and a popup hides the city.
    city->onPopupShown();
    EXPECT_FALSE(stronghold->isVisible());
    city->onAllPopupsClosed();
    EXPECT_TRUE(stronghold->isVisible());
}

TEST_F(MyCityMainLayerTest, TappingABuildingSendsItsQueryOrOpensItsPopup)
{
    setLevel(0, 3);
    setLevel(9, 2);
    std::vector<int32_t> opened;
    ScreenSeams::setPopup("MyCityBarrackPopupLayer", [&](int32_t id, CCObject*) -> MIPopupLayer* {
        opened.push_back(id);
        return nullptr;
    });
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);

    const size_t before = server.frames().size();
    openBuildingPopup(0, nullptr);
    ASSERT_TRUE(server.waitForFrames(before + 1, std::chrono::seconds(5)));
    EXPECT_EQ(server.frames()[before].code, ProtocolBuildingQueryStronghold::kCode);

    openBuildingPopup(9, nullptr);
    openBuildingPopup(13, nullptr);
    EXPECT_EQ(opened, std::vector<int32_t>{9});
}

TEST_F(MyCityMainLayerTest, AnEnterActionOpensItsBuildingOnceTheCityHasEntered)
{
    setLevel(9, 2);
    std::vector<int32_t> opened;
    ScreenSeams::setPopup("MyCityBarrackPopupLayer", [&](int32_t id, CCObject*) -> MIPopupLayer* {
        opened.push_back(id);
        return nullptr;
    });
    // Outside the city the call only switches to it.
    openBuildingPopup(9, nullptr);
    EXPECT_TRUE(opened.empty());
    MyCityMainLayer::setEnterAction(0, 9);
    ASSERT_NE(enterCity(), nullptr);
    EXPECT_EQ(opened, std::vector<int32_t>{9});
}

}  // namespace
