/*
 * Drives the skill page of the hero sheet as a player would, by taps and server replies, and
 * checks the reset of skill points and the layout of the skill tree. Tests open the page through
 * openSkills(), which taps the tab, answers the query it sends and waits for the screen to settle.
 * Hero level, learned skills and the downloaded tree are set before that call, since the page is
 * built from them. A test that opens the sheet again closes the previous one first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/GameData.h"
#include "data/heroes/HeroSkill.h"
#include "data/heroes/HeroSkillData.h"
#include "data/heroes/HeroSkillGraphCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIScrollView.h"
#include "game/screens/hero/HeroScreenTestSupport.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/hero/HeroSkillDetailPopupLayer.h"
#include "screens/hero/HeroSkillSprite.h"
#include "screens/hero/PlayerHeroSkillContainer.h"
#include "screens/hero/PlayerHeroSkillPage.h"
#include "screens/hero/PlayerPopupLayer.h"

namespace {

class PlayerHeroSkillPageTest : public HeroScreenTest
{
protected:
    // The sheet on its skill page, the hero holding the skills.
    PlayerHeroSkillPage* openSkills(const std::vector<std::pair<int32_t, int32_t>>& skills)
    {
        // On failure the EXPECT records the error and null goes back, so callers must check the
        // page with ASSERT_NE before using it.
        PlayerPopupLayer* popup = open<PlayerPopupLayer>(ScreenNames::kPlayerPopupLayer);
        EXPECT_NE(popup, nullptr);
        if (popup == nullptr) return nullptr;
        // The reply holds the unspent points, here 3, then the number of skills, then an id and a
        // level for each. An empty list sends 3, 0.
        Wire reply = Wire().i32(3).i32(static_cast<int32_t>(skills.size()));
        for (const auto& [id, level] : skills) reply.i32(id).i32(level);
        // Counted before the tap, so that frameAfter() picks the query this tap causes and not an
        // earlier request.
        const size_t before = server.frames().size();
        tapOn(popup->getSkillTab());
        answer(frameAfter(before), reply);
        settle();
        return popup->getSkillPage();
    }
};

TEST_F(PlayerHeroSkillPageTest, ResetDoesNothingWithoutLearnedSkillsAndAsksThePriceOfTheHeroLevel)
{
    hero()->setLevel(3);
    PlayerHeroSkillPage* page = openSkills({});
    ASSERT_NE(page, nullptr);
    // With no learned skills the tap must not bring up the prompt, which shows as an empty list of
    // box texts.
    size_t before = server.frames().size();
    tapOn(page->getResetButton()->getMenuItem());
    EXPECT_TRUE(boxTexts(ScreenTag::kSkillResetPrompt).empty());
    closePopup(shown<PlayerPopupLayer>());

    page = openSkills({{1, 2}});
    ASSERT_NE(page, nullptr);
    tapOn(page->getResetButton()->getMenuItem());
    // The sample price at level 3 is the third entry.
    EXPECT_TRUE(boxShows(ScreenTag::kSkillResetPrompt, safeFormat(text("reset_skill_point_prompt").c_str(), 100, 500)))
        << testing::PrintToString(boxTexts(ScreenTag::kSkillResetPrompt));
    before = server.frames().size();
    // Answer 1002 must send nothing. The three pumps give a wrongly sent request time to reach the
    // server before the check.
    answerBox(1002, ScreenTag::kSkillResetPrompt);
    for (int i = 0; i < 3; ++i) pumpOnce();
    EXPECT_TRUE(codesAfter(before).empty());
    // The count in before still holds because nothing was sent since, so the reset is the first
    // frame after it.
    answerBox(1001, ScreenTag::kSkillResetPrompt);
    LoopbackServer::Frame reset = frameAfter(before);
    EXPECT_EQ(reset.payload, Wire().i32(40013).bytes());
    // The first number, 6, becomes the hero's skill points and the figure in the page's label; the
    // learned skills are emptied by the same reply.
    answer(reset, Wire().i32(6).i32(800000).i32(400));
    EXPECT_EQ(hero()->getSkills()->count(), 0u);
    EXPECT_EQ(hero()->getSkillPoints(), 6);
    EXPECT_EQ(page->getPointsLabel()->getString(), safeFormat(text("current_skill_point").c_str(), 6));
}

TEST_F(PlayerHeroSkillPageTest, ResetPriceOutsideTheTableShowsNoPrompt)
{
    // The sample table has five levels.
    ASSERT_EQ(GameData::sharedGameData()->getHeroLevelCount(), 5);
    // The levels lie just past either end of the table's range of 1 to 5. Both must give -1, and
    // the button must then stay silent although a skill is learned.
    for (int32_t level : {6, 0}) {
        SCOPED_TRACE(level);
        hero()->setLevel(level);
        EXPECT_EQ(PlayerHeroSkillPage::resetPrice(), -1);
        PlayerHeroSkillPage* page = openSkills({{1, 2}});
        ASSERT_NE(page, nullptr);
        tapOn(page->getResetButton()->getMenuItem());
        EXPECT_TRUE(boxTexts(ScreenTag::kSkillResetPrompt).empty());
        closePopup(shown<PlayerPopupLayer>());
    }
    // The last level of the table still has a price, so the upper bound is inclusive.
    hero()->setLevel(5);
    EXPECT_EQ(PlayerHeroSkillPage::resetPrice(), 400);
}

// The icons take their shape from a picture the popup loads itself: without it they had no width,
// showed no picture and answered no tap.
TEST_F(PlayerHeroSkillPageTest, EverySkillOfTheTreeShowsItsPictureAndATapOpensItsDetail)
{
    PlayerHeroSkillPage* page = openSkills({{1, 2}});
    ASSERT_NE(page, nullptr);
    const std::vector<HeroSkillSprite*> icons = nodesOf<HeroSkillSprite>(page->getContainer());
    // One skill is learned but three icons are expected: the tree also shows the skills not yet
    // learned.
    ASSERT_EQ(icons.size(), 3u);
    for (HeroSkillSprite* icon : icons) {
        SCOPED_TRACE(icon->getSkill()->getId());
        EXPECT_GT(icon->getContentSize().width, 0);
        const std::vector<CCSprite*> pictures = nodesOf<CCSprite>(icon);
        // An icon is made of several sprites, so one of them drawing the cached texture of the
        // skill's image is enough. The null check keeps a sprite without a texture from matching
        // an image missing from the cache.
        EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), [&](CCSprite* sprite) {
            return sprite->getTexture() != nullptr &&
                   sprite->getTexture() ==
                       CCTextureCache::sharedTextureCache()->textureForKey(icon->getSkill()->getImage()->getCString());
        }));
    }
    tapOn(icons.front());
    settle();
    HeroSkillDetailPopupLayer* detail = shown<HeroSkillDetailPopupLayer>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getSkill(), icons.front()->getSkill());
}

TEST_F(PlayerHeroSkillPageTest, TreeWidensToItsRightmostSkillAndScrolls)
{
    const struct
    {
        const char* rightmostX;
        bool widened;
    } cases[] = {{"0.5", false}, {"1.3", true}};
    // Filled by the first case and read by the second, so the case that does not widen has to come
    // first.
    float unwidened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rightmostX);
        // Builds a tree of two skills joined by a line. The first stays at 0.2; the second and the
        // line's end move to the x of the case.
        data->bundle.download("hero_skill_graph.xml",
                              std::string("<hero_skill_graphs>"
                                          "<hero_skill_graph type=\"skill\" pos_x=\"0.2\" pos_y=\"0.5\" skill_id=\"1\"/>"
                                          "<hero_skill_graph type=\"line\" pos_x=\"0.2\" pos_y=\"0.5\" pos_x_end=\"") +
                                  c.rightmostX +
                                  "\" pos_y_end=\"0.5\"/>"
                                  "<hero_skill_graph type=\"skill\" pos_x=\"" + c.rightmostX +
                                  "\" pos_y=\"0.5\" skill_id=\"2\"/></hero_skill_graphs>");
        // The graph loaded earlier is dropped so that the page is laid out from the document just
        // written.
        HeroSkillGraphCache::sharedHeroSkillGraphCache()->unload();
        ASSERT_EQ(HeroSkillGraphCache::sharedHeroSkillGraphCache()->load(), 1);
        PlayerHeroSkillPage* page = openSkills({});
        ASSERT_NE(page, nullptr);
        const float view = page->getScrollView()->getViewSize().width;
        const float width = page->getContainer()->getContentSize().width;
        if (c.widened) {
            // The skill's icon is square and 0.28 of the tree's height; its right edge sets the width.
            const float height = page->getContainer()->getContentSize().height;
            // Positions are fractions of the unwidened width, and half an icon is added for the
            // right edge. With a width of 600 and a height of 500, for example, 1.3 gives 780 + 70
            // = 850.
            EXPECT_NEAR(width, unwidened * 1.3f + 0.28f * height / 2, 1.0f);
            EXPECT_GT(width, view);
        } else {
            // At 0.5 the rightmost icon ends inside the view, so the tree keeps exactly the view's
            // width and has nothing to scroll.
            EXPECT_FLOAT_EQ(width, view);
            unwidened = width;
        }
        closePopup(shown<PlayerPopupLayer>());
    }
}

}  // namespace
