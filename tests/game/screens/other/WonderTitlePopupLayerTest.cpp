/*
 * Checks the list of noble titles and the detail popup behind each row, from the list's seam to
 * the grant and take-back requests. openTitles shows three titles with an optional target player,
 * openDetail presses a row's detail button, and the tests then act on the detail and read the
 * owner back from the row. Whether title 1 is held and whether there is a target decide which
 * button the detail offers, so each test sets up the pair it needs. The list must be open before a
 * detail can be reached.
 */
#include <gtest/gtest.h>

#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "game/screens/other/WonderScreensTestSupport.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/main/ScreenSeams.h"
#include "screens/other/WonderTitleDetailPopupLayer.h"
#include "screens/other/WonderTitlePopupLayer.h"
#include "screens/other/WonderTitleTableView.h"

namespace {

class WonderTitlePopupLayerTest : public WonderScreenTest
{
protected:
    // The sample titles 1-3, title 1 held by Rex (id 9) when asked; through the map's seam, with
    // the target player when there is one.
    WonderTitlePopupLayer* openTitles(bool firstHeld, Player* target)
    {
        CCArray* titles = CCArray::create();
        titles->addObject(firstHeld ? titleOf(1, 9, "Rex") : titleOf(1));
        titles->addObject(titleOf(2));
        titles->addObject(titleOf(3));
        // The seam takes a single array: the list of titles first, then the target. The target is
        // left out when null, so the array's length tells the two ways of opening apart.
        CCArray* shown = CCArray::create();
        shown->addObject(titles);
        if (target != nullptr) shown->addObject(target);
        EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kWonderTitlePopupLayer, 0, shown));
        settle();
        return topPopup<WonderTitlePopupLayer>();
    }

    static CCTableViewCell* row(WonderTitlePopupLayer* list, unsigned int index)
    {
        return list->getTable()->cellAtIndex(index);
    }
    // A missing cell or label gives "(none)", which cannot match the expected texts, as they start
    // with the owner caption.
    static std::string ownerOf(WonderTitlePopupLayer* list, unsigned int index)
    {
        CCTableViewCell* cell = row(list, index);
        auto* label = cell != nullptr ? dynamic_cast<MILabelTTF*>(cell->getChildByTag(ScreenTag::kWonderTitleOwner))
                                      : nullptr;
        return label != nullptr ? label->getString() : "(none)";
    }
    // A missing button is recorded as a failure here and null returned, so the caller's assertion
    // ends the test. Otherwise the press goes through the touch dispatcher.
    WonderTitleDetailPopupLayer* openDetail(WonderTitlePopupLayer* list, unsigned int index)
    {
        CCTableViewCell* cell = row(list, index);
        auto* button = cell != nullptr ? dynamic_cast<ButtonLabelTTF*>(cell->getChildByTag(ScreenTag::kWonderTitleDetail))
                                       : nullptr;
        EXPECT_NE(button, nullptr);
        if (button == nullptr) return nullptr;
        pressButton(button);
        return topPopup<WonderTitleDetailPopupLayer>();
    }
    // A button the detail does not have counts as not visible, so null and hidden pass alike.
    static bool visible(ButtonLabelTTF* button) { return button != nullptr && button->isVisible(); }
};

TEST_F(WonderTitlePopupLayerTest, TheDetailOffersTheButtonThatFitsTheHolderAndTheTarget)
{
    // The holder outweighs the target: a held title offers cancel with or without a target, while
    // grant needs both a free title and a target.
    const struct
    {
        bool held, target, cancel, grant;
    } cases[] = {
        {false, false, false, false},
        {true, false, true, false},
        {false, true, false, true},
        {true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.held << " target " << c.target);
        WonderTitlePopupLayer* list = openTitles(c.held, c.target ? summaryPlayer(5, "Ann") : nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(ownerOf(list, 0), text("owner") + ":" + (c.held ? "Rex" : text("none")));
        WonderTitleDetailPopupLayer* detail = openDetail(list, 0);
        ASSERT_NE(detail, nullptr);
        if (c.held && c.target) snapshot("wonder-title-detail");
        EXPECT_EQ(visible(detail->getCancelButton()), c.cancel);
        EXPECT_EQ(visible(detail->getGrantButton()), c.grant);
        EXPECT_EQ(detail->getEffectCount(), 2);  // the marshal's two effects, with their values
        EXPECT_TRUE(shows(detail, text("troop_attack") + ":+5.0%"));
        // Both popups are closed before the next case, since topPopup would otherwise find this
        // case's detail if the next one failed to open.
        detail->onCloseButton();
        list->onCloseButton();
        settle();
    }
}

TEST_F(WonderTitlePopupLayerTest, EachRowsTitlePictureLiesUnderItsQualityFrame)
{
    WonderTitlePopupLayer* list = openTitles(true, nullptr);
    ASSERT_NE(list, nullptr);
    for (unsigned int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        CCTableViewCell* cell = row(list, index);
        ASSERT_NE(cell, nullptr);
        CCNode* picture = cell->getChildByTag(WonderTitleTableView::kImageTag);
        ASSERT_NE(picture, nullptr);
        // The other sprite in the picture's rectangle, the frame, is drawn after it.
        cell->sortAllChildren();
        CCArray* children = cell->getChildren();
        // After the sort the order of the children is the order of drawing, so a higher index lies
        // on top. The index has to be read after sorting, as the sort may move the picture.
        const unsigned int at = children->indexOfObject(picture);
        bool frameOver = false;
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* other = dynamic_cast<CCSprite*>(children->objectAtIndex(i));
            // Sprites at exactly the picture's position count as its frame; the rest of the row is
            // passed over. If there are several, the last one decides.
            if (other == nullptr || other == picture || !other->getPosition().equals(picture->getPosition())) continue;
            frameOver = i > at;
        }
        EXPECT_TRUE(frameOver);
    }
}

// The list comes from the server, which may name a title the downloaded wonder data lacks.
TEST_F(WonderTitlePopupLayerTest, ATitleTheDataLacksShowsItsRowWithoutPictureOrName)
{
    // Title 99 is the unknown one; title 2 stands beside it to show that a known title in the same
    // list keeps its picture.
    CCArray* titles = CCArray::create();
    titles->addObject(titleOf(99, 9, "Rex"));
    titles->addObject(titleOf(2));
    CCArray* shown = CCArray::create();
    shown->addObject(titles);
    ASSERT_TRUE(ScreenSeams::showPopup(ScreenNames::kWonderTitlePopupLayer, 0, shown));
    settle();
    WonderTitlePopupLayer* list = topPopup<WonderTitlePopupLayer>();
    ASSERT_NE(list, nullptr);
    CCTableViewCell* unknown = row(list, 0);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->getChildByTag(WonderTitleTableView::kImageTag), nullptr);
    // The name label still exists, with an empty text, while the picture's node is not made at
    // all.
    auto* name = dynamic_cast<MILabelTTF*>(unknown->getChildByTag(WonderTitleTableView::kNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->getString(), "");
    EXPECT_EQ(ownerOf(list, 0), text("owner") + ":Rex");
    EXPECT_NE(row(list, 1)->getChildByTag(WonderTitleTableView::kImageTag), nullptr);
    // Its detail still opens, with the holder and without effects.
    WonderTitleDetailPopupLayer* detail = openDetail(list, 0);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getEffectCount(), 0);
    // The take-back depends on the holder, not on the title's data, so it is still offered.
    EXPECT_TRUE(visible(detail->getCancelButton()));
}

TEST_F(WonderTitlePopupLayerTest, AGrantShowsTheNewHolderInTheListWithoutAQuery)
{
    WonderTitlePopupLayer* list = openTitles(false, summaryPlayer(5, "Ann"));
    ASSERT_NE(list, nullptr);
    snapshot("wonder-titles");
    WonderTitleDetailPopupLayer* detail = openDetail(list, 1);
    ASSERT_NE(detail, nullptr);
    const size_t before = server.frames().size();
    pressButton(detail->getGrantButton());
    // Rows count from 0 and titles from 1: row 1 is title 2, sent after the target's id 5.
    answer(expectRequest(before, 40520, Wire().i64(5).i32(2)));
    settle();
    EXPECT_EQ(toastText(), text("grant_title_success"));
    EXPECT_EQ(topPopup<WonderTitleDetailPopupLayer>(), nullptr);
    EXPECT_EQ(ownerOf(list, 1), text("owner") + ":Ann");
    // Exactly one frame since the press, the grant itself: the row got its new owner without
    // asking the server for the list again.
    EXPECT_EQ(server.frames().size(), before + 1);

    // Taken back again: the row shows nobody.
    detail = openDetail(list, 1);
    // The successful grant closed the first detail, so it is opened anew and now offers the
    // take-back.
    ASSERT_NE(detail, nullptr);
    const size_t again = server.frames().size();
    pressButton(detail->getCancelButton());
    // The take-back names the title alone, as the holder is not part of the request.
    answer(expectRequest(again, 40521, Wire().i32(2)));
    settle();
    EXPECT_EQ(toastText(), text("cancel_title_success"));
    EXPECT_EQ(ownerOf(list, 1), text("owner") + ":" + text("none"));
}

TEST_F(WonderTitlePopupLayerTest, RefusedGrantsAndTakeBacksToastAndKeepTheDetailOpen)
{
    const struct
    {
        bool grant;
        int32_t error;
        const char* toast;
    } cases[] = {
        {true, 20025, "only_king_allowed_to_do_this"},
        {true, 20019, "player_already_has_a_title"},
        {true, 20008, "title_is_hold_by_another_player"},
        {false, 20025, "only_king_allowed_to_do_this"},
        {false, 20010, "king_title_cannot_be_unassigned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        // A grant needs a free title and a take-back a held one, so the holder is the reverse of
        // the grant flag. The target is present in both, which leaves the holder to decide the
        // button.
        WonderTitlePopupLayer* list = openTitles(!c.grant, summaryPlayer(5, "Ann"));
        ASSERT_NE(list, nullptr);
        WonderTitleDetailPopupLayer* detail = openDetail(list, 0);
        ASSERT_NE(detail, nullptr);
        const size_t before = server.frames().size();
        pressButton(c.grant ? detail->getGrantButton() : detail->getCancelButton());
        // Row 0 is title 1: a grant sends the target's id 5 and the title, a take-back only the
        // title.
        answerError(expectRequest(before, c.grant ? 40520 : 40521, c.grant ? Wire().i64(5).i32(1) : Wire().i32(1)),
                    c.error);
        EXPECT_EQ(toastText(), text(c.toast));
        EXPECT_EQ(topPopup<WonderTitleDetailPopupLayer>(), detail);
        // A refusal must leave the row as it was: nobody after a refused grant, Rex after a
        // refused take-back.
        EXPECT_EQ(ownerOf(list, 0), text("owner") + ":" + (c.grant ? text("none") : "Rex"));
        detail->onCloseButton();
        list->onCloseButton();
        settle();
    }
}

}  // namespace
