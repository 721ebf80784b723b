/*
 * Drives the pending-order help popup on a live screen against a loopback server and checks its
 * rows, their layout and its reaction to replies and refusals. Records built as wire bytes are
 * decoded into order requests and handed to the popup as its opening list. A test then taps a
 * button or tab, catches the frame that goes out, answers or refuses it, and reads the outcome
 * from the table data, the tab nodes, the toast and the shared log. The frame count has to be
 * taken before the tap, because the wait for the next frame starts from that number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "game/screens/order/ServedScreenTest.h"
#include "model/Hero.h"
#include "model/orders/PendingOrder.h"
#include "protocol/orders/ProtocolPendingOrderHelp.h"
#include "protocol/orders/ProtocolPendingOrderQueryHelp.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/GameScreens.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/order/PendingOrderHelpPopupLayer.h"
#include "screens/order/PendingOrderHelpTableView.h"
#include "support/ScreenSnapshot.h"

namespace {

// Resource ids used in the scripted replies. There a gold amount follows its id as 32 bits and a
// food amount as 64 bits, so swapping the ids means changing the width as well.
constexpr int32_t kGold = 800000;
constexpr int32_t kFood = 800001;

// A help request of the building (id 0, level 2) by the requester with the gold charged.
Wire helpRecord(int32_t orderId, int64_t requesterId, const std::string& name, int32_t goldCharged,
                int32_t helpCount, int32_t helpLimit)
{
    // Same field order as the sender's summary in a chat line. The 7 near the end is the hero
    // level that the row's level label and the portrait are expected to show.
    const Wire requester =
        Wire().i64(requesterId).i32(0).str(name).str("").i32(goldCharged).i32(1).i32(2).i32(1).i32(7).i32(0);
    // The reader depends on order alone: helpRecord(71, 4242, "Bo", 0, 1, 10) writes 0, 71, the
    // requester, 1, 10, 0, 2, and its row reads (1/10).
    return Wire().i32(0).i32(orderId).add(requester).i32(helpCount).i32(helpLimit).i32(0).i32(2);
}

class PendingOrderHelpPopupLayerTest : public ServedScreenTest
{
protected:
    void SetUp() override
    {
        ServedScreenTest::SetUp();
        // A failed assertion in the base set-up returns from that function alone, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        // The popup is opened by name, which needs the real screens registered. The watched
        // variant puts the logging hooks back afterwards, so a reward popup becomes a log line the
        // tests can count.
        registerWatchedGameScreens();
    }

    // Decodes the records in order, so row indexes match the order of the arguments. A record that
    // does not decode fails the test but is left out of the list, which shifts the later rows up.
    CCArray* requests(const std::vector<Wire>& records)
    {
        CCArray* list = CCArray::create();
        for (const Wire& record : records) {
            MISocketBuffer* buffer = record.buffer();
            PendingOrder* request = PendingOrder::createHelpRequestFromBuffer(buffer);
            buffer->release();
            EXPECT_NE(request, nullptr);
            if (request == nullptr) continue;
            list->addObject(request);
            // The list holds its own reference, so the one from creation is given up here.
            request->release();
        }
        return list;
    }

    // Opens the popup through the same seam the game uses and finds it by tag on the screen. The
    // result is null when no such popup is there, so callers assert on it first.
    PendingOrderHelpPopupLayer* showPopup(CCArray* list)
    {
        EXPECT_TRUE(ScreenSeams::showPopup("PendingOrderHelpPopupLayer", 0, list));
        untilLookedOver();
        return dynamic_cast<PendingOrderHelpPopupLayer*>(
            screen->getChildByTag(PendingOrderHelpPopupLayer::kTag));
    }

    static CCTableViewCell* row(PendingOrderHelpPopupLayer* popup, unsigned int index)
    {
        return popup->getTable()->cellAtIndex(index);
    }
    static std::string textOf(CCTableViewCell* cell, int tag)
    {
        auto* label = dynamic_cast<CCLabelTTF*>(cell->getChildByTag(tag));
        // The marker keeps a missing label apart from a label with empty text.
        return label != nullptr ? label->getString() : "<none>";
    }
    // Whether the tab's selected button shows (index 0 "ally", 1 "self").
    static bool tabSelected(PendingOrderHelpPopupLayer* popup, unsigned int index)
    {
        auto* item = static_cast<MIRadioGroupItem*>(popup->getTabGroup()->getItems()->objectAtIndex(index));
        // Both halves are checked: a tab showing its two buttons at once, or neither, does not
        // count as selected.
        return item->getOnNode()->isVisible() && !item->getOffNode()->isVisible();
    }
    static CCNode* normalTab(PendingOrderHelpPopupLayer* popup, unsigned int index)
    {
        return static_cast<MIRadioGroupItem*>(popup->getTabGroup()->getItems()->objectAtIndex(index))
            ->getOffNode();
    }
    // Reads the table's data rather than its cells. Null data and an empty list both give an empty
    // result.
    std::vector<int32_t> shownOrderIds(PendingOrderHelpPopupLayer* popup)
    {
        std::vector<int32_t> ids;
        CCArray* data = popup->getTable()->getData();
        for (unsigned int i = 0; data != nullptr && i < data->count(); ++i)
            ids.push_back(static_cast<PendingOrder*>(data->objectAtIndex(i))->getOrderId());
        return ids;
    }
};

TEST_F(PendingOrderHelpPopupLayerTest, RowsShowTheRequesterAndOfferHelpOnlyForOthers)
{
    // Requester 9 stands for the player himself and 4242 for an ally. The gold charged differs
    // too, 0 against 100000, so one popup covers both the help button and the VIP display.
    PendingOrderHelpPopupLayer* popup =
        showPopup(requests({helpRecord(71, 4242, "Bo", 0, 1, 10), helpRecord(72, 9, "Me", 100000, 3, 5)}));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(tabSelected(popup, 0));
    EXPECT_FALSE(tabSelected(popup, 1));
    CCTableViewCell* ally = row(popup, 0);
    CCTableViewCell* own = row(popup, 1);
    ASSERT_NE(ally, nullptr);
    ASSERT_NE(own, nullptr);

    EXPECT_EQ(textOf(ally, PendingOrderHelpTableView::kNameTag), "Bo");
    EXPECT_EQ(textOf(ally, PendingOrderHelpTableView::kHelpCountTag), text("alliance_help") + "(1/10)");
    EXPECT_EQ(textOf(own, PendingOrderHelpTableView::kHelpCountTag), text("alliance_help") + "(3/5)");
    EXPECT_EQ(textOf(ally, PendingOrderHelpTableView::kLevelTag), "7");
    // The requester's portrait, laid out at its place left of the level plate.
    auto* face = dynamic_cast<HeroFaceSprite*>(ally->getChildByTag(PendingOrderHelpTableView::kFaceTag));
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->getHero(), nullptr);
    EXPECT_EQ(face->getHero()->getLevel(), 7);
    const CCRect level = ally->getChildByTag(PendingOrderHelpTableView::kLevelTag)->boundingBox();
    EXPECT_LE(face->boundingBox().getMaxX(), level.getMinX());
    EXPECT_NE(own->getChildByTag(PendingOrderHelpTableView::kFaceTag), nullptr);

    EXPECT_TRUE(ally->getChildByTag(PendingOrderHelpTableView::kHelpButtonTag)->isVisible());
    EXPECT_FALSE(own->getChildByTag(PendingOrderHelpTableView::kHelpButtonTag)->isVisible());
    // No gold charged: no VIP level; plenty charged: the tag and digits follow the name.
    EXPECT_FALSE(ally->getChildByTag(PendingOrderHelpTableView::kVipTagTag)->isVisible());
    CCNode* vipTag = own->getChildByTag(PendingOrderHelpTableView::kVipTagTag);
    auto* digits = dynamic_cast<MILabelAtlas*>(own->getChildByTag(PendingOrderHelpTableView::kVipDigitsTag));
    ASSERT_NE(digits, nullptr);
    EXPECT_TRUE(vipTag->isVisible());
    EXPECT_TRUE(digits->isVisible());
    CCNode* name = own->getChildByTag(PendingOrderHelpTableView::kNameTag);
    EXPECT_GT(vipTag->getPositionX(), name->getPositionX());
    EXPECT_GT(digits->getPosition().x, vipTag->getPositionX());
    // One more frame runs before the picture is taken.
    tick();
    writeScreenSnapshot("order_help_popup");
}

TEST_F(PendingOrderHelpPopupLayerTest, RowLabelsKeepTheirRectanglesAndFonts)
{
    PendingOrderHelpPopupLayer* popup = showPopup(requests({helpRecord(71, 4242, "Bo", 0, 1, 10)}));
    ASSERT_NE(popup, nullptr);
    CCTableViewCell* cell = row(popup, 0);
    ASSERT_NE(cell, nullptr);
    const CCSize size = cell->getContentSize();
    const float f = imageWidthRatio("frame_face.png", 0.76f, cell);
    const float g = imageWidthRatio("bg_text_9.png", 0.38f, cell);
    const float b = imageWidthRatio("bg_text_1.png", 0.304f, cell);
    // Left edge of the level plate. Its label is centred at c + g / 2, and the help text box, b
    // wide, starts 0.03 beyond the plate's right edge at c + g.
    const float c = f + 0.05f;
    // Centre, box and font (fractions of the row), alignment.
    const struct
    {
        int tag;
        CCRect rect;
        float font;
        int alignment;
    } labels[] = {
        {PendingOrderHelpTableView::kLevelTag, CCRect(c + g / 2, 0.69f, 0, 0.38f), 0.19f, 1},
        {PendingOrderHelpTableView::kHelpTextTag, CCRect(c + g + 0.03f + b / 2, 0.31f, b, 0.38f), 0.209f, 1},
        {PendingOrderHelpTableView::kHelpCountTag, CCRect(0.47f, 0.69f, 1.0f, 0.304f), 0.1976f, 2},
    };
    // Each rectangle's origin is the label's centre, scaled by the row size. The count label is
    // centred at 0.47 with a width of 1.0 and aligned right, so its text ends at 0.97 of the row
    // width. In a row 100 high its font would be 19.76.
    for (const auto& expected : labels) {
        SCOPED_TRACE(expected.tag);
        auto* label = dynamic_cast<CCLabelTTF*>(cell->getChildByTag(expected.tag));
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getFontSize(), expected.font * size.height);
        EXPECT_NEAR(label->getPositionX(), expected.rect.origin.x * size.width, 0.5f);
        EXPECT_NEAR(label->getPositionY(), expected.rect.origin.y * size.height, 0.5f);
        EXPECT_NEAR(label->getDimensions().width, expected.rect.size.width * size.width, 0.5f);
        EXPECT_NEAR(label->getDimensions().height, expected.rect.size.height * size.height, 0.5f);
        EXPECT_EQ(static_cast<int>(label->getHorizontalAlignment()), expected.alignment);
    }
}

TEST_F(PendingOrderHelpPopupLayerTest, HelpingShowsTheRewardOnTopAndAnswersEachRefusal)
{
    PendingOrderHelpPopupLayer* popup = showPopup(requests({
        helpRecord(81, 4242, "Bo", 0, 1, 10),
        helpRecord(82, 4243, "Cy", 0, 1, 10),
        helpRecord(83, 4244, "Di", 0, 1, 10),
        helpRecord(84, 4245, "Ed", 0, 1, 10),
    }));
    ASSERT_NE(popup, nullptr);

    size_t before = frameCount();
    tapOn(row(popup, 0)->getChildByTag(PendingOrderHelpTableView::kHelpButtonTag));
    LoopbackServer::Frame frame = nextFrame(before);
    // The request names the requester as well as the order, after the code word.
    EXPECT_EQ(frame.payload, Wire().i32(ProtocolPendingOrderHelp::kCode).i64(4242).i32(81).bytes());
    answer(frame, Wire().i32(kGold).i32(50).i32(kFood).i64(60).i32(1).i32(kFood).i64(300));
    EXPECT_EQ(shownOrderIds(popup), (std::vector<int32_t>{82, 83, 84}));
    // As the help popup's child, not on the screen by itself.
    EXPECT_EQ(std::count(log.begin(), log.end(), "reward popup 1 over its popup"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "refresh"), 1);

    struct Case
    {
        int32_t error;
        Wire appended;
        const char* toast;
        std::vector<int32_t> left;
    };
    // The cases run on one popup and build on each other. The first refusal keeps 82, so the
    // second case taps 82 again and drops it, and the third taps 83 and leaves 84.
    const Case cases[] = {
        {20025, Wire(), "no_longer_in_alliance", {82, 83, 84}},
        {20009, Wire().i32(kGold).i32(51), "pending_order_not_exist", {83, 84}},
        {20019, Wire().i32(kGold).i32(52).i32(kFood).i64(62), "already_help", {84}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Each round starts from the same membership, whatever the previous refusal did to it.
        player->setAllianceId(5);
        // Blanks the toast, so that text from an earlier round cannot satisfy the check below.
        ToastSprite::showToast("");
        before = frameCount();
        tapOn(row(popup, 0)->getChildByTag(PendingOrderHelpTableView::kHelpButtonTag));
        frame = nextFrame(before);
        refuse(frame, c.error, c.appended);
        EXPECT_EQ(toastText(), text(c.toast));
        EXPECT_EQ(shownOrderIds(popup), c.left);
        EXPECT_EQ(std::count(log.begin(), log.end(), "refresh"), 1);
        // The reward line of the successful help must be gone from the log by now; the counts
        // cover one round, not the whole test.
        EXPECT_EQ(std::count(log.begin(), log.end(), "reward popup 1 over its popup"), 0);
    }

    // An error it does not know changes nothing, and still goes no further.
    before = frameCount();
    tapOn(row(popup, 0)->getChildByTag(PendingOrderHelpTableView::kHelpButtonTag));
    frame = nextFrame(before);
    refuse(frame, 20004);
    EXPECT_EQ(shownOrderIds(popup), std::vector<int32_t>{84});
    EXPECT_EQ(std::count(log.begin(), log.end(), "refresh"), 0);
}

TEST_F(PendingOrderHelpPopupLayerTest, ATabIsSelectedOnlyWhenItsOwnQueryIsAnswered)
{
    PendingOrderHelpPopupLayer* popup = showPopup(requests({helpRecord(91, 4242, "Bo", 0, 1, 10)}));
    ASSERT_NE(popup, nullptr);
    // Offered each reply after the popup.
    auto* later = new OfferedChild(log, false);
    // It takes nothing and only logs, so a "child reply" line proves that the popup let the reply
    // pass.
    screen->addChild(later, 1000);
    later->release();

    size_t before = frameCount();
    tapOn(normalTab(popup, 1));
    LoopbackServer::Frame frame = nextFrame(before);
    EXPECT_EQ(frame.payload, Wire().i32(ProtocolPendingOrderQueryHelp::kCode).i32(1).bytes());
    // The tap alone must not move the selection; the first tab stays selected until the reply
    // arrives.
    EXPECT_TRUE(tabSelected(popup, 0));
    answer(frame, Wire().i32(2).add(helpRecord(92, 9, "Me", 0, 2, 5)).add(helpRecord(93, 9, "Me", 0, 0, 5)));
    EXPECT_TRUE(tabSelected(popup, 1));
    EXPECT_FALSE(tabSelected(popup, 0));
    EXPECT_EQ(shownOrderIds(popup), (std::vector<int32_t>{92, 93}));
    EXPECT_FALSE(row(popup, 0)->getChildByTag(PendingOrderHelpTableView::kHelpButtonTag)->isVisible());
    EXPECT_EQ(std::count(log.begin(), log.end(), "child reply 40510"), 0);

    // A host's query (not from the popup) leaves the list alone and goes on to the others.
    before = frameCount();
    // This reply has the same code as the popup's own, so the code is not enough for the popup to
    // claim it. Order 94 must not show up in the list.
    MI::sharedMI()->sendProtocol(new ProtocolPendingOrderQueryHelp(0, 0), true);
    frame = nextFrame(before);
    answer(frame, Wire().i32(1).add(helpRecord(94, 4242, "Bo", 0, 1, 10)));
    EXPECT_EQ(shownOrderIds(popup), (std::vector<int32_t>{92, 93}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "child reply 40510"), 1);

    // Out of the alliance he had: a toast, and the tab stays as it was.
    Player::sharedPlayer()->setAllianceId(5);
    before = frameCount();
    tapOn(normalTab(popup, 0));
    frame = nextFrame(before);
    refuse(frame, 20025);
    EXPECT_EQ(toastText(), text("no_longer_in_alliance"));
    EXPECT_TRUE(tabSelected(popup, 1));

    // An empty list shows no rows.
    before = frameCount();
    // The same tab is tapped again after its refusal. This time the answer selects it, and the
    // count of 0 clears 92 and 93 from the table.
    tapOn(normalTab(popup, 0));
    answer(nextFrame(before), Wire().i32(0));
    EXPECT_TRUE(tabSelected(popup, 0));
    EXPECT_TRUE(shownOrderIds(popup).empty());
}

}  // namespace
