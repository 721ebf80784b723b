#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CCArray.h"
#include "framework/ui/MILabelTTF.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "model/army/TroopMarchUnit.h"
#include "screens/city/war/MyCityHallOfWarDetailLayer.h"
#include "screens/city/war/MyCityHallOfWarReinforcementLayer.h"
#include "screens/city/war/ReinforcementUnitTableView.h"

namespace {

class MyCityHallOfWarReinforcementLayerTest : public CityBuildingTest
{
protected:
    void SetUp() override
    {
        CityBuildingTest::SetUp();
        if (HasFatalFailure()) return;
        // The unit sprites of the social area, recorded.
        ScreenSeams::setNode("ReconUnitSprite", [this](int32_t count, CCObject* unit) -> CCNode* {
            auto* march = dynamic_cast<TroopMarchUnit*>(unit);
            shown.push_back(march != nullptr ? std::string(march->getOwnerName()->getCString()) + ":" + std::to_string(count)
                                             : "none");
            auto* node = new CCNode();
            node->autorelease();
            return node;
        });
        units = new CCArray();
        units->init();
    }
    void TearDown() override
    {
        if (units != nullptr) units->release();
        CityBuildingTest::TearDown();
    }

    void addUnit(const char* owner, int32_t troopId, int32_t count)
    {
        MISocketBuffer* buffer = Wire().i64(7).str(owner).i32(troopId).i32(count).buffer();
        TroopMarchUnit* unit = TroopMarchUnit::createFromBuffer(buffer);
        buffer->release();
        ASSERT_NE(unit, nullptr);
        units->addObject(unit);
        unit->release();
    }

    std::vector<std::string> shown;
    CCArray* units = nullptr;
};

TEST_F(MyCityHallOfWarReinforcementLayerTest, UnitsOfCountZeroAreNeitherListedNorCounted)
{
    MyCityHallOfWarReinforcementLayer* page =
        MyCityHallOfWarReinforcementLayer::create(CCRect(0.5f, 0.5f, 0.8f, 0.5f), -5, screen);
    ASSERT_NE(page, nullptr);
    const std::string capacity = std::to_string(player()->getEffectValue(14, 0));
    EXPECT_EQ(std::string(page->getSizeLabel()->getString()), text("defensive_rally_size") + ":0/" + capacity);

    addUnit("ally", 1, 3);
    addUnit("idle", 2, 0);
    addUnit("friend", 3, 5);
    page->setUnits(units);
    tick();
    EXPECT_EQ(page->getUnits()->count(), 2u);
    EXPECT_EQ(std::string(page->getSizeLabel()->getString()), text("defensive_rally_size") + ":8/" + capacity);
    // One row of two; nothing is drawn for the idle unit.
    EXPECT_EQ(shown, (std::vector<std::string>{"ally:3", "friend:5"}));

    // An odd count leaves the last row's second slot empty; an empty list empties the table.
    shown.clear();
    units->removeObjectAtIndex(2);
    page->setUnits(units);
    tick();
    EXPECT_EQ(shown, (std::vector<std::string>{"ally:3", "none"}));
    page->setUnits(nullptr);
    EXPECT_EQ(page->getUnits()->count(), 0u);
}

TEST_F(MyCityHallOfWarReinforcementLayerTest, TheCellsTextsAreWhiteOnTheCampPanel)
{
    // The social area's cell writes in brown, for light rows; its labels may lie deeper than its top.
    std::vector<MILabelTTF*> labels;
    ScreenSeams::setNode("ReconUnitSprite", [&labels](int32_t, CCObject*) -> CCNode* {
        auto* node = new CCNode();
        node->autorelease();
        auto* inner = new CCNode();
        inner->autorelease();
        node->addChild(inner);
        MILabelTTF* label = MILabelTTF::create("Size:3", 0.3f, CCRect(0.5f, 0.5f, 1, 1), inner, 1, 0, 1);
        label->setColor(ccColor3B{95, 78, 60});
        labels.push_back(label);
        return node;
    });
    MyCityHallOfWarReinforcementLayer* page =
        MyCityHallOfWarReinforcementLayer::create(CCRect(0.5f, 0.5f, 0.8f, 0.5f), -5, screen);
    ASSERT_NE(page, nullptr);
    addUnit("ally", 1, 3);
    page->setUnits(units);
    tick();
    ASSERT_FALSE(labels.empty());
    for (MILabelTTF* label : labels) {
        const ccColor3B colour = label->getColor();
        EXPECT_EQ(colour.r + colour.g + colour.b, 3 * 255);
    }
}

TEST_F(MyCityHallOfWarReinforcementLayerTest, TheMainPageShowsBothRallySizes)
{
    MyCityHallOfWarDetailLayer* page = MyCityHallOfWarDetailLayer::create(CCRect(0.5f, 0.5f, 0.8f, 0.5f), -5, screen);
    EXPECT_EQ(std::string(page->getOffensiveLabel()->getString()), std::to_string(player()->getEffectValue(13, 0)));
    EXPECT_EQ(std::string(page->getDefensiveLabel()->getString()), std::to_string(player()->getEffectValue(14, 0)));
}

}  // namespace
