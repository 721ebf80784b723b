#include <gtest/gtest.h>

#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "data/city/PrisonerParam.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "game/screens/hero/HeroScreenTestSupport.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/city/war/MyCityPrisonPopupLayer.h"
#include "screens/city/war/PrisonerOptionPopupLayer.h"
#include "screens/city/war/PrisonerTableView.h"
#include "screens/common/ScreenNames.h"

namespace {

class MyCityPrisonPopupLayerTest : public HeroScreenTest
{
protected:
    void SetUp() override
    {
        HeroScreenTest::SetUp();
        if (HasFatalFailure()) return;
        setBuildingLevel(5, 1);
        // The owner's card stands in empty: its own layout overlaps itself at this size (reported),
        // which is not what these tests look at.
        ScreenSeams::setNode(ScreenNames::kPlayerSprite, [](int32_t, CCObject*) -> CCNode* {
            auto* card = new CCNode();
            card->setContentSize(CCSize(240, 80));
            card->autorelease();
            return card;
        });
        prisoners = new CCArray();
        prisoners->init();
    }
    void TearDown() override
    {
        if (prisoners != nullptr) prisoners->release();
        HeroScreenTest::TearDown();
    }

    // A held hero of another player, captured the milliseconds ago.
    Player* addPrisoner(int64_t id, const char* name, int64_t capturedAgo)
    {
        Player* prisoner = Player::create();
        prisoner->setPlayerId(id);
        prisoner->setName(CCString::create(name));
        Hero* held = Hero::create();
        // The server sends each hero with its portrait, one of the data's.
        held->setId(static_cast<int32_t>(id % 13));
        held->setLevel(6);
        held->setCaptured(true);
        held->setCaptureTime(currentTimeMillis() - capturedAgo);
        prisoner->setHero(held);
        held->release();
        prisoners->addObject(prisoner);
        prisoner->release();
        return prisoner;
    }

    MyCityPrisonPopupLayer* openPrison()
    {
        return open<MyCityPrisonPopupLayer>(ScreenNames::kMyCityPrisonPopupLayer, 0, prisoners);
    }

    static std::string statusOf(MyCityPrisonPopupLayer* prison, unsigned int row)
    {
        CCTableViewCell* cell = prison->getTable()->cellAtIndex(row);
        auto* status = cell != nullptr ? dynamic_cast<MILabelTTF*>(cell->getChildByTag(PrisonerTableView::kStatusTag)) : nullptr;
        return status != nullptr ? status->getString() : "";
    }

    // Opens the options of the row's prisoner and taps the action; the request it sent.
    LoopbackServer::Frame act(MyCityPrisonPopupLayer* prison, unsigned int row, const char* action)
    {
        CCTableViewCell* cell = prison->getTable()->cellAtIndex(row);
        EXPECT_NE(cell, nullptr);
        if (cell == nullptr) return {};
        tapOn(cell);
        settle();
        auto* options = shown<PrisonerOptionPopupLayer>();
        EXPECT_NE(options, nullptr);
        if (options == nullptr) return {};
        const size_t before = server.frames().size();
        tapButton(options, action);
        return frameAfter(before);
    }

    CCArray* prisoners = nullptr;
};

TEST_F(MyCityPrisonPopupLayerTest, StatusReadsTheCountdownOrWaitingForExecution)
{
    const int64_t window = PrisonerParam::sharedPrisonerParam()->getExecuteTimeBase();
    addPrisoner(71, "Sigrid", window - 60000);
    addPrisoner(72, "Olaf", window);
    MyCityPrisonPopupLayer* prison = openPrison();
    ASSERT_NE(prison, nullptr);
    snapshot("prison");
    const int64_t left = static_cast<Player*>(prisoners->objectAtIndex(0))->getHero()->getExecutionRemainingTime();
    ASSERT_GT(left, 0);
    EXPECT_EQ(statusOf(prison, 0), safeFormat("%s:%s", text("execute_time_remain").c_str(),
                                              formatNumberText(left, 0, 0, 0).c_str()));
    EXPECT_EQ(statusOf(prison, 1), text("wait_for_execute"));
    advance(60);
    prison->updateBySecond();
    EXPECT_EQ(statusOf(prison, 0), text("wait_for_execute"));
    const long long capacity = static_cast<long long>(Player::sharedPlayer()->getEffectValue(47, 1));
    EXPECT_TRUE(showsText(prison, safeFormat("%s:%d/%lld %s:%s", text("prisoner_count").c_str(), 2, capacity,
                                             text("execution_duration_reduction").c_str(), "24:00:00")))
        << testing::PrintToString(textsBelow(prison->getCountLabel()));
}

TEST_F(MyCityPrisonPopupLayerTest, TheNamePlateAndTheStatusKeepThePlatesWidth)
{
    addPrisoner(71, "Sigrid", 60000);
    MyCityPrisonPopupLayer* prison = openPrison();
    ASSERT_NE(prison, nullptr);
    CCTableViewCell* cell = prison->getTable()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    const float width = cell->getContentSize().width;
    const float b = imageWidthRatio("bg_text_1.png", 0.304f, cell);
    const float a = imageWidthRatio("bg_text_9.png", 0.38f, cell);
    const float x0 = imageWidthRatio("frame_face.png", 0.76f, cell) + 0.05f;
    const float xn = x0 + a + 0.03f;
    CCTexture2D* plateTexture = CCTextureCache::sharedTextureCache()->textureForKey("bg_text_1.png");
    int plates = 0;
    CCArray* children = cell->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i));
        if (sprite == nullptr || sprite->getTexture() != plateTexture) continue;
        ++plates;
        EXPECT_NEAR(sprite->boundingBox().size.width / width, b, 1e-3);
        EXPECT_NEAR((sprite->boundingBox().getMinX() + sprite->boundingBox().size.width / 2) / width, x0 + a / 2 + b / 2, 1e-3);
    }
    EXPECT_EQ(plates, 1);
    auto* status = dynamic_cast<MILabelTTF*>(cell->getChildByTag(PrisonerTableView::kStatusTag));
    ASSERT_NE(status, nullptr);
    EXPECT_NEAR(status->getDimensions().width / width, b, 1e-3);
    EXPECT_NEAR(status->boundingBox().getMinX() / width, xn, 1e-3);
}

TEST_F(MyCityPrisonPopupLayerTest, ReleaseOrExecuteThatEndsTheCaptivityTakesThePrisonerOff)
{
    const struct
    {
        const char* action;
        int32_t code;
        int32_t error;
        bool removed;
        std::string toast;
    } cases[] = {
        {"release", 40701, 0, true, ""},
        {"release", 40701, 20019, true, text("prisoner_not_exist")},
        {"execute", 40702, 0, true, ""},
        {"execute", 40702, 20019, true, text("prisoner_not_exist")},
        {"execute", 40702, 20013, false, text("prisoner_execute_time_not_reach")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.error);
        prisoners->removeAllObjects();
        addPrisoner(71, "Sigrid", 0);
        director->getRunningScene()->removeChildByTag(ToastSprite::kTag, true);
        log.clear();
        MyCityPrisonPopupLayer* prison = openPrison();
        ASSERT_NE(prison, nullptr);
        LoopbackServer::Frame request = act(prison, 0, c.action);
        EXPECT_EQ(request.payload, Wire().i32(c.code).i64(71).bytes());
        if (c.error == 0) {
            answer(request, Wire().i32(0).i32(0));
        } else {
            fail(request, c.error);
        }
        settle();
        EXPECT_EQ(prison->getTable()->getData()->count(), c.removed ? 0u : 1u);
        EXPECT_EQ(shown<PrisonerOptionPopupLayer>() == nullptr, c.removed);
        if (!c.toast.empty()) {
            EXPECT_EQ(toastText(), c.toast);
        }
        if (c.error == 0) {
            EXPECT_TRUE(logged("reward popup 0"));
        }
        closePopup(shown<PrisonerOptionPopupLayer>());
        closePopup(prison);
    }
}

TEST_F(MyCityPrisonPopupLayerTest, RowWithoutAHeroShowsNothing)
{
    Player* bare = Player::create();
    bare->setName(CCString::create("Nobody"));
    prisoners->addObject(bare);
    bare->release();
    MyCityPrisonPopupLayer* prison = openPrison();
    ASSERT_NE(prison, nullptr);
    EXPECT_EQ(statusOf(prison, 0), "");
    CCTableViewCell* cell = prison->getTable()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getChildByTag(PrisonerTableView::kFaceTag), nullptr);
    EXPECT_FALSE(cell->getChildByTag(PrisonerTableView::kNameTag)->isVisible());
}

}  // namespace
