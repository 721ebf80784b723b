/*
 * Tests the hero sheet as a whole: gear slots, the switch between the basic and the skill page,
 * prices for renaming and portraits, and the skill tree with its detail popup. The sheet is opened
 * by openSheet() on a stage whose portrait chooser is replaced by a log entry. showSkillPage()
 * then brings learned skills in through a server reply, the way the sheet gets them in play. Tests
 * that loop over cases close the popups they opened before the next round, with the detail or gear
 * list going before the sheet.
 */
#include <gtest/gtest.h>

#include "core/CCInteger.h"
#include "data/gear/GearCache.h"
#include "data/heroes/HeroSkill.h"
#include "data/heroes/HeroSkillCache.h"
#include "data/heroes/HeroSkillData.h"
#include "framework/MISafeFormat.h"
#include "framework/ui/ChangeContentPopupLayer.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "protocol/account/ProtocolHeroSkillLevelUp.h"
#include "screens/common/ScreenActions.h"
#include "game/screens/hero/HeroScreenTestSupport.h"
#include "screens/common/ScreenNames.h"
#include "screens/hero/GearFaceSprite.h"
#include "screens/hero/GearPopupLayer.h"
#include "screens/hero/HeroSkillDetailPopupLayer.h"
#include "screens/hero/HeroSkillSprite.h"
#include "screens/hero/PlayerBasicPage.h"
#include "screens/hero/PlayerHeroSkillPage.h"
#include "screens/hero/PlayerPopupLayer.h"

namespace {

class PlayerPopupLayerTest : public HeroScreenTest
{
protected:
    void SetUp() override
    {
        HeroScreenTest::SetUp();
        if (HasFatalFailure()) return;
        // The chooser is checked by the price it is given: its seam records the call.
        ScreenSeams::setPopup(ScreenNames::kSelectPortraitPopupLayer, [this](int32_t price, CCObject*) -> MIPopupLayer* {
            // Returning null means no chooser opens, so the sheet stays on top and can be tapped
            // again.
            log.push_back("portrait " + std::to_string(price));
            return nullptr;
        });
        // Drops whatever the set-up logged, so a test can compare the whole log.
        log.clear();
    }

    PlayerPopupLayer* openSheet()
    {
        PlayerPopupLayer* popup = open<PlayerPopupLayer>(ScreenNames::kPlayerPopupLayer);
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    // The gear list the slot opened over the sheet: one type, that slot's; -1 for none.
    int32_t openedGearListType()
    {
        // Waits for the list to finish coming in, since the tap before this call only starts it.
        // The list is closed again so that the sheet is on top for the caller.
        settle();
        auto* list = shown<GearPopupLayer>();
        if (list == nullptr) return -1;
        EXPECT_TRUE(list->isSingleType());
        const int32_t type = list->getSelectedType();
        closePopup(list);
        return type;
    }

    GearFaceSprite* gearFace(PlayerPopupLayer* popup, int slot)
    {
        // The position in the array is the slot number, from 0 to 5; the cast relies on the page
        // storing only gear faces there.
        return static_cast<GearFaceSprite*>(popup->getBasicPage()->getGearFaces()->objectAtIndex(slot));
    }

    // The learned skills as the skill query's reply brings them.
    static Wire skillsReply(int32_t points, const std::vector<std::pair<int32_t, int32_t>>& skills)
    {
        Wire reply = Wire().i32(points).i32(static_cast<int32_t>(skills.size()));
        for (const auto& [id, level] : skills) reply.i32(id).i32(level);
        return reply;
    }

    // Taps the skill tab and answers the query with the skills.
    void showSkillPage(PlayerPopupLayer* popup, int32_t points, const std::vector<std::pair<int32_t, int32_t>>& skills)
    {
        const size_t before = server.frames().size();
        tapOn(popup->getSkillTab());
        // frameAfter() yields the query sent by the tap, and the page switches once this answer
        // has arrived.
        answer(frameAfter(before), skillsReply(points, skills));
        settle();
    }
};

TEST_F(PlayerPopupLayerTest, GearSlotOpensAtItsUnlockLevelAndThenOpensTheGearListOfItsSlot)
{
    // The sample gear data unlocks the slots at stronghold levels 1, 3, 5, 7, 9 and 11.
    const struct
    {
        int slot;
        int stronghold;
        bool locked;
    } cases[] = {{1, 3, false}, {1, 2, true}, {5, 11, false}, {5, 10, true}, {0, 1, false}};
    // Slots 1 and 5 are tried at their unlock level and one below it: slot 5 needs 11, so 11 opens
    // it and 10 does not. The building level is set before the sheet is opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " at " << c.stronghold);
        setBuildingLevel(0, c.stronghold);
        PlayerPopupLayer* popup = openSheet();
        ASSERT_NE(popup, nullptr);
        GearFaceSprite* face = gearFace(popup, c.slot);
        EXPECT_EQ(face->getLock() != nullptr, c.locked);
        // The lock lies at the icon's z-order, under the quality frame.
        if (c.locked) {
            EXPECT_EQ(face->getLock()->getZOrder(), 0);
        }
        log.clear();
        tapOn(face);
        if (c.locked) {
            // A locked slot opens no list; its toast names the level needed, which is 11 for slot
            // 5.
            EXPECT_EQ(openedGearListType(), -1);
            EXPECT_EQ(toastText(), safeFormat(text("level_unlock_requirement_for_gear").c_str(), face->unlockLevel()));
        } else {
            EXPECT_EQ(openedGearListType(), c.slot);
        }
        closePopup(popup);
    }
}

TEST_F(PlayerPopupLayerTest, GearSlotWithoutAnUnlockEntryIsOpenAndShowsItsSilhouette)
{
    // Without the cache's entries no slot has an unlock level. That is reported as -1 and must
    // count as open, even at stronghold level 1, where slot 5 would otherwise be locked.
    GearCache::sharedGearCache()->unload();
    setBuildingLevel(0, 1);
    PlayerPopupLayer* popup = openSheet();
    ASSERT_NE(popup, nullptr);
    GearFaceSprite* ring = gearFace(popup, 5);
    EXPECT_EQ(ring->unlockLevel(), -1);
    EXPECT_EQ(ring->getLock(), nullptr);
    ASSERT_NE(ring->getIcon(), nullptr);
    // An empty slot draws the silhouette of its kind of gear, recognised here by the cached
    // texture.
    EXPECT_EQ(ring->getIcon()->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("face_ring.png"));
    tapOn(ring);
    EXPECT_EQ(openedGearListType(), 5);
}

TEST_F(PlayerPopupLayerTest, SkillTabSwitchesOnlyAfterTheQuerySucceeds)
{
    PlayerPopupLayer* popup = openSheet();
    ASSERT_NE(popup, nullptr);
    snapshot("player_popup_basic");
    EXPECT_TRUE(popup->getBasicPage()->isVisible());
    EXPECT_FALSE(popup->getSkillPage()->isVisible());

    // The first query is made to fail, to show that the tap alone changes neither page nor tab and
    // that the error raises no message box.
    size_t before = server.frames().size();
    tapOn(popup->getSkillTab());
    LoopbackServer::Frame query = frameAfter(before);
    EXPECT_EQ(query.payload, Wire().i32(40008).i32(2).bytes());
    fail(query, 20009);
    settle();
    EXPECT_EQ(countMessageBoxes(screen), 0);
    EXPECT_TRUE(popup->getBasicPage()->isVisible());
    EXPECT_FALSE(popup->getSkillPage()->isVisible());
    EXPECT_TRUE(popup->getSkillTab()->isVisible()) << "the skill tab still shows its unselected button";

    // The same tab is tapped again after the failure, so a failed query must leave it usable.
    showSkillPage(popup, 4, {{1, 2}});
    EXPECT_FALSE(popup->getBasicPage()->isVisible());
    EXPECT_TRUE(popup->getSkillPage()->isVisible());
    // The selected tab hides its unselected button, which is the node getSkillTab() returns.
    EXPECT_FALSE(popup->getSkillTab()->isVisible());
    EXPECT_EQ(hero()->getSkillPoints(), 4);
    EXPECT_EQ(popup->getSkillPage()->getPointsLabel()->getString(),
              safeFormat(text("current_skill_point").c_str(), 4));
    snapshot("player_popup_skills");

    tapOn(popup->getBasicTab());
    EXPECT_TRUE(popup->getBasicPage()->isVisible());
}

TEST_F(PlayerPopupLayerTest, SkillLevelUpRepliesToastAsTheirCodeSays)
{
    PlayerPopupLayer* popup = openSheet();
    ASSERT_NE(popup, nullptr);
    // The text for 20014 comes from the skill's own requirement, so the skill is looked up before
    // the cases are built.
    HeroSkill* locked = HeroSkillCache::sharedHeroSkillCache()->getHeroSkill(3);
    const struct
    {
        int32_t error;
        std::string toast;
    } cases[] = {
        {20025, text("cannot_be_done_due_to_target_status")},
        {20013, text("not_enough_skill_point")},
        {20011, text("skill_level_reach_max")},
        {20014, locked->getRequirementText()},
        {20004, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // A toast left from the previous case would satisfy or spoil the next check. It matters
        // most for 20004, which expects none: toastText() gives an empty string when no toast is
        // there.
        director->getRunningScene()->removeChildByTag(ToastSprite::kTag, true);
        const size_t before = server.frames().size();
        // The request is sent directly, without a detail popup, so the toast has to come from the
        // handling of the reply.
        ScreenActions::send(new ProtocolHeroSkillLevelUp(3));
        LoopbackServer::Frame request = frameAfter(before);
        EXPECT_EQ(request.payload, Wire().i32(40012).i32(3).bytes());
        fail(request, c.error);
        EXPECT_EQ(toastText(), c.toast);
    }
}

TEST_F(PlayerPopupLayerTest, FirstRenameAndPortraitAreFreeThenCostTheConfiguredGold)
{
    PlayerPopupLayer* popup = openSheet();
    ASSERT_NE(popup, nullptr);
    Player* player = Player::sharedPlayer();
    tapButton(popup, "reselect_portrait");
    // Having a portrait id is what ends the free choice: the first tap asks 0, the second 100.
    player->setPortraitId(4);
    tapButton(popup, "reselect_portrait");
    EXPECT_EQ(log, (StageLog{"portrait 0", "portrait 100"}));

    EXPECT_EQ(PlayerBasicPage::renamePrice(), 0);
    // One earlier rename is enough to raise the price from 0 to 200.
    player->setRenameCount(1);
    EXPECT_EQ(PlayerBasicPage::renamePrice(), 200);
    tapButton(popup, "rename");
    settle();
    auto* rename = shown<ChangeContentPopupLayer>();
    ASSERT_NE(rename, nullptr);
    // A name that looks like a format is offered as it stands.
    EXPECT_EQ(rename->getInputText(), "Ada");
    // Used as a format string, this name would read arguments that were never passed, and %n would
    // even write through one. The label must show the characters unchanged.
    player->setName(CCString::create("%s%n%d"));
    popup->getBasicPage()->updateByData();
    EXPECT_EQ(popup->getBasicPage()->getNameLabel()->getString(), std::string("%s%n%d"));
}

TEST_F(PlayerPopupLayerTest, SkillTreeShowsLockMaskLabelAndButtonByWhatIsLearned)
{
    // Skill 3 needs skill 1 at level 5; its maximum is 5.
    const struct
    {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> learned;
        bool locked;
        std::string label;
        bool button;
    } cases[] = {
        {"required skill too low", {{1, 4}}, true, "0/5", false},
        {"unlocked, not learned", {{1, 5}}, false, "0/5", true},
        {"learned below the maximum", {{1, 5}, {3, 2}}, false, "2/5", true},
        {"learned to the maximum", {{1, 5}, {3, 5}}, false, "5/5", false},
    };
    // Each case sends its own learned skills to a fresh sheet, then follows skill 3 from its icon
    // to the detail popup.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPopupLayer* popup = openSheet();
        ASSERT_NE(popup, nullptr);
        showSkillPage(popup, 1, c.learned);
        // Stays null if the tree has no icon for skill 3, which the assertion below turns into a
        // clear failure.
        HeroSkillSprite* icon = nullptr;
        for (HeroSkillSprite* found : nodesOf<HeroSkillSprite>(popup->getSkillPage()))
            if (found->getSkill()->getId() == 3) icon = found;
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getLockedMask()->isVisible(), c.locked);
        // The mask and the level label exclude each other. The label's text is compared even while
        // hidden, so a locked skill must still hold 0/5.
        EXPECT_EQ(icon->getLevelLabel()->isVisible(), !c.locked);
        EXPECT_EQ(icon->getLevelLabel()->getString(), c.label);
        tapOn(icon);
        settle();
        auto* detail = shown<HeroSkillDetailPopupLayer>();
        ASSERT_NE(detail, nullptr);
        // The button needs both an unlocked skill and a level below the maximum, so at 5/5 it is
        // hidden just as it is for a locked skill. The requirement text depends on the lock alone.
        EXPECT_EQ(detail->getLevelUpButton()->isVisible(), c.button);
        EXPECT_EQ(detail->getRequirementLabel()->isVisible(), c.locked);
        if (c.button) {
            snapshot("skill_detail");
            const size_t before = server.frames().size();
            tapButton(detail, "level_up");
            // Waiting for the frame here also guarantees that the entry at index before exists
            // when the next line reads it.
            EXPECT_EQ(frameAfter(before).payload, Wire().i32(40012).i32(3).bytes());
            // Answers with no points left and the raised level. A second learned entry is skill 3
            // itself, so 2 becomes 3; without one the skill is new and gets level 1.
            answer(server.frames()[before], Wire().i32(0).i32(c.learned.size() > 1 ? c.learned[1].second + 1 : 1));
        }
        closePopup(detail);
        closePopup(popup);
    }
}

}  // namespace
