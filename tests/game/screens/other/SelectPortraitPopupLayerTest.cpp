/*
 * Opens the portrait chooser for the player, for a new alliance and for an existing one, and
 * checks where the ticked id goes on OK. The value passed on opening is either a price or a screen
 * tag that selects the alliance uses. The choice leaves as a request to the loopback server, or as
 * a message to ChoiceTaker while an alliance is being created. The tests note the number of server
 * frames before pressing OK, so that they can tell a new request from none.
 */
#include <gtest/gtest.h>

#include "core/CCInteger.h"
#include "data/GameData.h"
#include "framework/ui/CostSprite.h"
#include "game/screens/other/QuestScreensTestSupport.h"
#include "model/alliance/Alliance.h"
#include "protocol/account/ProtocolPlayerChangePortrait.h"
#include "protocol/alliance/ProtocolAllianceChangePortrait.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/main/ScreenSeams.h"
#include "screens/other/SelectPortraitPopupLayer.h"
#include "screens/other/SelectPortraitTableView.h"

namespace {

// Takes the chosen number the chooser hands back, as the alliance creation does.
class ChoiceTaker : public MINode
{
public:
    bool handleMessageResult(int button, int tag, CCObject* data) override
    {
        // The chooser sends back the tag it was opened with; a message with another one is left
        // for other handlers.
        if (button != ScreenTag::kNoAlliancePopup) return false;
        taken = tag;
        // With a payload of another type, chosen keeps its start value and the test's comparison
        // fails.
        if (auto* id = dynamic_cast<CCInteger*>(data)) chosen = id->getValue();
        return true;
    }
    int taken = 0;
    // Not 0, because 0 is a portrait id.
    int chosen = -1;
};

class SelectPortraitPopupLayerTest : public QuestScreensTest
{
protected:
    // Opening goes by screen name, as in the game, so the popup is only looked up after settle.
    // Tests use the returned pointer even after closing the chooser.
    SelectPortraitPopupLayer* openChooser(int32_t value, CCObject* object = nullptr)
    {
        EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kSelectPortraitPopupLayer, value, object));
        settle();
        return keep(topPopup<SelectPortraitPopupLayer>());
    }
    // A row holds four portraits: id 5 is in row 5 / 4 = 1 at tag offset 5 % 4 = 1. Null if the
    // row or the place in it does not exist.
    static CCNode* portrait(SelectPortraitPopupLayer* chooser, int id)
    {
        CCTableViewCell* row = chooser->getTable()->cellAtIndex(static_cast<unsigned int>(id / 4));
        return row != nullptr ? row->getChildByTag(SelectPortraitTableView::kPortraitTag + id % 4) : nullptr;
    }
    // A missing row or tick counts as not ticked, so a false alone does not prove that the
    // portrait is there.
    static bool ticked(SelectPortraitPopupLayer* chooser, int id)
    {
        CCTableViewCell* row = chooser->getTable()->cellAtIndex(static_cast<unsigned int>(id / 4));
        CCNode* tick = row != nullptr ? row->getChildByTag(SelectPortraitTableView::kTickTag + id % 4) : nullptr;
        return tick != nullptr && tick->isVisible();
    }
    // Matches a whole label, not a part of one.
    static bool findsText(SelectPortraitPopupLayer* chooser, const std::string& wanted)
    {
        for (const std::string& shown : textsBelow(chooser)) {
            if (shown == wanted) return true;
        }
        return false;
    }
    // The id must be one the table shows, since portrait gives null for others.
    void choose(SelectPortraitPopupLayer* chooser, int id)
    {
        press(portrait(chooser, id));
    }
};

TEST_F(SelectPortraitPopupLayerTest, TheHeroPortraitIsFreeTheFirstTimeAndPricedAfter)
{
    GameData* data = GameData::sharedGameData();
    // The player sheet passes the price: none while the portrait was never changed.
    SelectPortraitPopupLayer* chooser = openChooser(0);
    ASSERT_NE(chooser, nullptr);
    snapshot("portrait-free");
    EXPECT_TRUE(findsText(chooser, text("free")));
    // Ids start at 0, so a highest id of 5 makes 6 entries.
    EXPECT_EQ(chooser->getTable()->getData()->count(), static_cast<unsigned int>(data->getPortraitIdMax() + 1));
    chooser->onCancelClicked();
    settle();
    EXPECT_TRUE(chooser->isClosing());

    chooser = openChooser(data->getPortraitChangeCost());
    ASSERT_NE(chooser, nullptr);
    snapshot("portrait-priced");
    EXPECT_TRUE(findsText(chooser, text("cost")));
    EXPECT_FALSE(findsText(chooser, text("free")));
}

TEST_F(SelectPortraitPopupLayerTest, OkSendsTheChoiceOnlyOnceOneIsTickedAndARefusalKeepsItOpen)
{
    SelectPortraitPopupLayer* chooser = openChooser(100);
    ASSERT_NE(chooser, nullptr);
    const size_t before = server.frames().size();
    chooser->onOkClicked();
    settle();
    // Nothing is ticked yet, so OK must not have sent anything.
    EXPECT_EQ(server.frames().size(), before);

    choose(chooser, 2);
    EXPECT_TRUE(ticked(chooser, 2));
    // Ids 2 and 5 lie in different rows, so the old tick has to go from a row other than the one
    // pressed.
    choose(chooser, 5);
    EXPECT_FALSE(ticked(chooser, 2));
    EXPECT_TRUE(ticked(chooser, 5));
    chooser->onOkClicked();
    const LoopbackServer::Frame change = expectRequest(before, ProtocolPlayerChangePortrait::kCode, Wire().i32(5));
    // Not enough gold: the gold as it is, the prompt for it, the chooser still open.
    answerError(change, 20013, Wire().i32(800000).i32(20));
    settle();
    EXPECT_EQ(player()->getGold(), 20);
    // Compares the pointer: the same chooser, not a new one opened in its place.
    EXPECT_EQ(topPopup<SelectPortraitPopupLayer>(), chooser);
    EXPECT_FALSE(chooser->isClosing());

    const size_t again = server.frames().size();
    // No portrait is pressed again; the request for 5 shows that the tick outlived the refusal.
    chooser->onOkClicked();
    answer(expectRequest(again, ProtocolPlayerChangePortrait::kCode, Wire().i32(5)), Wire().i32(5).i32(800000).i32(0));
    settle();
    EXPECT_EQ(player()->getPortraitId(), 5);
    EXPECT_EQ(toastText(), text("change_success"));
    EXPECT_TRUE(chooser->isClosing());
}

TEST_F(SelectPortraitPopupLayerTest, TheAllianceCreationGetsTheChoiceBackWithoutARequest)
{
    auto* taker = new ChoiceTaker();
    screen->addChild(taker);
    // addChild took its own reference, so the screen now owns the taker and keeps it alive for the
    // checks below.
    taker->release();
    SelectPortraitPopupLayer* chooser = openChooser(ScreenTag::kNoAlliancePopup);
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(findsText(chooser, text("free")));
    const size_t before = server.frames().size();
    choose(chooser, 3);
    chooser->onOkClicked();
    settle();
    // The choice went to the taker as a message, with no request to the server.
    EXPECT_EQ(server.frames().size(), before);
    EXPECT_EQ(taker->taken, ScreenTag::kPortraitChosen);
    EXPECT_EQ(taker->chosen, 3);
    EXPECT_TRUE(chooser->isClosing());
}

TEST_F(SelectPortraitPopupLayerTest, TheAllianceBadgeAnswersItsRefusalsWithTheirOwnTexts)
{
    // Made with the test's one reference, which it gives back at the end.
    Alliance* alliance = Alliance::create();
    SelectPortraitPopupLayer* chooser = openChooser(ScreenTag::kAlliancePortraitChoice, alliance);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getTable()->getData()->count(),
              static_cast<unsigned int>(GameData::sharedGameData()->getAlliancePortraitIdMax() + 1));
    // Chosen once for both rounds below, which works only because a refusal leaves the chooser
    // open with its tick.
    choose(chooser, 1);
    struct Case
    {
        int32_t error;
        const char* toast;
    };
    const Case cases[] = {{20009, "no_longer_in_alliance"}, {20025, "you_have_no_right"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Taken anew in each round, or nextFrame could find the request of the round before.
        const size_t before = server.frames().size();
        chooser->onOkClicked();
        const LoopbackServer::Frame change = nextFrame(before);
        EXPECT_EQ(change.code, ProtocolAllianceChangePortrait::kCode);
        answerError(change, c.error);
        settle();
        EXPECT_EQ(toastText(), text(c.toast));
        EXPECT_FALSE(chooser->isClosing());
    }
    // Gives back the reference from create, after the last use of the chooser opened with it.
    alliance->release();
}

TEST_F(SelectPortraitPopupLayerTest, AHighestIdOfZeroOffersOneImage)
{
    // The fourth argument is the highest id, here 0, which still leaves id 0 to offer.
    SelectPortraitPopupLayer* chooser = open(SelectPortraitPopupLayer::create(-1, 0, "pick", 0, "mface_%d.png",
                                                                              "frame_quality_0.png", 0, nullptr));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getTable()->getData()->count(), 1u);
    EXPECT_NE(portrait(chooser, 0), nullptr);
    // Row 0 exists, but its second place is empty.
    EXPECT_EQ(portrait(chooser, 1), nullptr);
    EXPECT_TRUE(findsText(chooser, "pick"));
    // A format from data that asks for more than the number shows as it stands.
    SelectPortraitPopupLayer* odd = SelectPortraitPopupLayer::create(-1, 0, nullptr, 1, "mface_%s%n.png",
                                                                     "frame_quality_0.png", 0, nullptr);
    open(odd);
    ASSERT_NE(odd->getTable(), nullptr);
    // The highest id is 1 here, so the list holds ids 0 and 1 and index 1 is its last entry.
    auto* name = dynamic_cast<CCString*>(odd->getTable()->getData()->objectAtIndex(1));
    ASSERT_NE(name, nullptr);
    // %s and %n both expect pointers, while a portrait name has just one number to fill in, so the
    // text must come through unformatted.
    EXPECT_STREQ(name->getCString(), "mface_%s%n.png");
    // No such picture exists; asking for it is all that happens.
    for (const std::string& line : takeMissingPictures()) EXPECT_NE(line.find("mface_%s%n.png"), std::string::npos) << line;
}

}  // namespace
