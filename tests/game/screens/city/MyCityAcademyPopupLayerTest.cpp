/*
 * Checks the academy popup against a scripted loopback server: which research tree each tab shows,
 * and how the research bar follows the running order. A test opens the popup by its name, then
 * changes its state through replies and pushes rather than by setting the popup's fields. The
 * helper that starts a research sends the level-up request and answers it in one call, so the
 * order exists when it returns. The bar keeps one order at a time, found by its id, until a
 * completion or an agreed cancel clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CCArray.h"
#include "data/city/ResearchGraphCache.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MIScrollView.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "model/orders/PendingOrder.h"
#include "protocol/city/ProtocolResearchLevelUp.h"
#include "protocol/orders/ProtocolPendingOrderCancel.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "screens/GameScreens.h"
#include "screens/city/research/MyCityAcademyPopupLayer.h"
#include "screens/city/research/ResearchContainer.h"
#include "screens/city/research/ResearchSprite.h"

namespace {

class MyCityAcademyPopupLayerTest : public CityBuildingTest
{
protected:
    void SetUp() override
    {
        CityBuildingTest::SetUp();
        // A failed ASSERT in the base set-up only leaves that function, so without this check the
        // lines below would run on a half-made fixture.
        if (HasFatalFailure()) return;
        registerWatchedGameScreens();
        // Building 7 is the academy, the id openAcademy passes on; level 1 makes it built.
        setBuildingLevel(7, 1);
        // The id groups have 4, 2 and 3 members, the sizes the tab test expects of the troop, trap
        // and resource trees.
        for (int32_t id : {101, 102, 103, 104, 201, 202, 301, 302, 303}) setResearch(id, 0);
    }

    // Gives null when the popup is absent or of another class, so callers assert on the result.
    // The check inside is an EXPECT because an ASSERT cannot stand in a function that returns a
    // value.
    MyCityAcademyPopupLayer* openAcademy()
    {
        EXPECT_TRUE(ScreenSeams::showPopup("MyCityAcademyPopupLayer", 7));
        settle();
        return dynamic_cast<MyCityAcademyPopupLayer*>(screen->getChildByTag(MyCityAcademyPopupLayer::kTag));
    }

    // Counts direct children of the scrolled container and skips those that are not research
    // sprites. A node without children may have a null array, which counts as 0.
    size_t researchCount(MyCityAcademyPopupLayer* academy)
    {
        size_t count = 0;
        CCArray* children = academy->getContainer()->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (dynamic_cast<ResearchSprite*>(children->objectAtIndex(i)) != nullptr) ++count;
        }
        return count;
    }

    // Starts research 301 as the level-up popup would, answered with order `orderId` of `left`
    // of `duration` milliseconds.
    void startResearch(int32_t orderId, int64_t left = 60000, int64_t duration = 100000)
    {
        // Taken before the send, so that nextFrame finds this request and not an earlier one.
        const size_t before = server.frames().size();
        MI::sharedMI()->sendProtocol(new ProtocolResearchLevelUp(player()->getResearchData(301)), true);
        // Type 1, id, time left, duration, no help asked, research 301 to level 1, no notices.
        answer(nextFrame(before), Wire().i32(1).i32(orderId).i64(left).i64(duration).i32(0).i32(301).i32(1).i32(0));
    }

    // The caller writes the whole record, order type first: 1, 55, 301, 1 ends research order 55
    // with research 301 at level 1.
    void pushCompleted(const Wire& record)
    {
        pushAndPump(0, ProtocolNotifyOrderComplete::kCode, record.bytes());
    }
};

// The popup opens on the resource tree, so the cases start with another tab and come back to
// resource last; that way each tap has to change the tree.
TEST_F(MyCityAcademyPopupLayerTest, TheTabsShowTheThreeTreesEachFromItsLeftEnd)
{
    MyCityAcademyPopupLayer* academy = openAcademy();
    ASSERT_NE(academy, nullptr);
    EXPECT_EQ(academy->getShownTree(), ResearchGraphCache::kResourceTree);
    EXPECT_EQ(researchCount(academy), 3u);
    snapshot("academy_resource_tree");

    struct Case
    {
        const char* tab;
        int tree;
        size_t researches;
        const char* picture;
    } cases[] = {{"troop", ResearchGraphCache::kTroopTree, 4, "academy_troop_tree"},
                 {"trap", ResearchGraphCache::kTrapTree, 2, "academy_trap_tree"},
                 {"resource", ResearchGraphCache::kResourceTree, 3, "academy_resource_tree_again"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Scrolled away first, so that an offset of 0 after the tap is the tab's doing.
        academy->getScrollView()->setContentOffset(CCPoint(-50, 0), false);
        tapButton(academy, c.tab);
        EXPECT_EQ(academy->getShownTree(), c.tree);
        EXPECT_EQ(researchCount(academy), c.researches);
        EXPECT_FLOAT_EQ(academy->getScrollView()->getContentOffset().x, 0);
        EXPECT_FLOAT_EQ(academy->getContainer()->getContentSize().width, academy->getScrollView()->getViewSize().width);
        snapshot(c.picture);
    }
}

TEST_F(MyCityAcademyPopupLayerTest, TheResearchBarFollowsTheStartTheCancelAndTheCompletionOfItsOrder)
{
    MyCityAcademyPopupLayer* academy = openAcademy();
    ASSERT_NE(academy, nullptr);
    EXPECT_EQ(academy->getResearchOrder(), nullptr);
    EXPECT_TRUE(academy->getNoResearchLabel()->isVisible());
    EXPECT_FALSE(academy->getResearchBar().getProgress()->isVisible());

    startResearch(55);
    ASSERT_NE(academy->getResearchOrder(), nullptr);
    EXPECT_EQ(academy->getResearchOrder()->getOrderId(), 55);
    EXPECT_FALSE(academy->getNoResearchLabel()->isVisible());
    EXPECT_TRUE(academy->getResearchBar().getProgress()->isVisible());
    // 60000 of 100000 ms are left, so 40000 have passed: 40 %.
    EXPECT_FLOAT_EQ(academy->getResearchBar().getProgress()->getPercentage(), 40);
    // Within the free time free shows, on the accelerate button, which help cannot replace.
    EXPECT_TRUE(academy->getResearchBar().getFree()->isVisible());
    EXPECT_TRUE(academy->getResearchBar().getAccelerate()->isVisible());

    // A building's completion (order 56) is not the research's.
    setBuildingLevel(1, 1);
    pushCompleted(Wire().i32(0).i32(56).i32(1).i32(2));
    ASSERT_NE(academy->getResearchOrder(), nullptr);
    pushCompleted(Wire().i32(1).i32(55).i32(301).i32(1));
    EXPECT_EQ(academy->getResearchOrder(), nullptr);
    EXPECT_TRUE(academy->getNoResearchLabel()->isVisible());

    // A cancelled research leaves the bar once the server agrees.
    startResearch(57);
    // Counted after startResearch, whose own request is thereby left out; the next frame must be
    // the cancel.
    size_t before = server.frames().size();
    tapOn(academy->getResearchBar().getCancel());
    EXPECT_TRUE(boxShows(MyCityAcademyPopupLayer::kResearchCancelPromptTag, text("pending_order_cancel_prompt")));
    // Answer 1002 declines and sends nothing; 1001 confirms and sends the cancel.
    answerBox(1002, MyCityAcademyPopupLayer::kResearchCancelPromptTag);
    EXPECT_EQ(server.frames().size(), before);
    answerBox(1001, MyCityAcademyPopupLayer::kResearchCancelPromptTag);
    const LoopbackServer::Frame cancel = nextFrame(before);
    EXPECT_EQ(cancel.code, ProtocolPendingOrderCancel::kCode);
    answer(cancel);
    EXPECT_EQ(academy->getResearchOrder(), nullptr);
}

// A research whose level takes no time (its duration in the research data is 0) still has its
// order until the server completes it: the bar shows it done.
TEST_F(MyCityAcademyPopupLayerTest, AResearchOfNoDurationShowsAFullBar)
{
    MyCityAcademyPopupLayer* academy = openAcademy();
    ASSERT_NE(academy, nullptr);
    // With a duration of 0 the share of time passed would be a division by zero, so this case
    // needs a result of its own.
    startResearch(58, 0, 0);
    ASSERT_NE(academy->getResearchOrder(), nullptr);
    EXPECT_TRUE(academy->getResearchBar().getProgress()->isVisible());
    EXPECT_FLOAT_EQ(academy->getResearchBar().getProgress()->getPercentage(), 100);
    // The seconds tick on.
    settle();
    EXPECT_FLOAT_EQ(academy->getResearchBar().getProgress()->getPercentage(), 100);
}

}  // namespace
