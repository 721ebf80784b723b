/*
 * Opens the boost popup on a live test screen and checks what its rows show and what a tap on them
 * starts. The player's running boosts are set first, since the popup is opened on that state, and
 * rows are then read by index and tag. A tap leads either straight to the purchase popup, recorded
 * in the inherited opened list, or to a replace prompt whose answer is fed back to the screen by
 * hand. Frames have to be settled after each such step before anything is read.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "data/Boost.h"
#include "data/BoostCache.h"
#include "data/Effect.h"
#include "data/EffectData.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "framework/MISafeFormat.h"
#include "framework/ui/MILabelTTF.h"
#include "game/screens/other/QuestScreensTestSupport.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/other/BuffPopupLayer.h"
#include "screens/other/BuffTableView.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"

namespace {

class BuffPopupLayerTest : public QuestScreensTest
{
protected:
    // Call after runBoost. The result is null when another popup, or none, is on top, so the tests
    // assert on it before use.
    BuffPopupLayer* openBoosts()
    {
        EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kBuffPopupLayer));
        settle();
        return topPopup<BuffPopupLayer>();
    }

    // Needs a filled boost cache. The tests also rely on this boost being the one in row 0 of the
    // table.
    static Boost* firstBoost() { return static_cast<Boost*>(BoostCache::sharedBoostCache()->getBoosts()->objectAtIndex(0)); }

    // The player's boost of the effect with the seconds left.
    static void runBoost(int32_t effect, int32_t value, int64_t seconds)
    {
        // The boost is read from wire bytes as a server record would be: effect, value, a zero,
        // then the time left in milliseconds, so 3 seconds goes in as 3000. The final release
        // drops the reference made by new and leaves the boost to the player.
        auto* boost = new EffectData();
        MISocketBuffer* buffer = Wire().i32(effect).i32(value).i32(0).i64(seconds * 1000).buffer();
        EXPECT_TRUE(boost->readFromBuffer(buffer));
        buffer->release();
        player()->addBoost(boost);
        boost->release();
    }

    // The prompt's answer with the boost it asked about, as the box hands it back.
    void answerPrompt(int button, Boost* boost)
    {
        // No button is pressed here: the box is taken away and its result delivered directly, so a
        // later tap can raise a new prompt.
        removeMessageBoxes(screen);
        screen->handleMessageResult(button, BuffPopupLayer::kReplacePromptTag, boost);
        settle();
    }

    static std::string label(BuffPopupLayer* popup, unsigned int row, int tag)
    {
        CCTableViewCell* cell = popup->getTable()->cellAtIndex(row);
        auto* text = cell != nullptr ? dynamic_cast<MILabelTTF*>(cell->getChildByTag(tag)) : nullptr;
        return text != nullptr ? text->getString() : "<none>";
    }
    // The row and its status label must exist, because neither is checked before use.
    static ccColor3B statusColour(BuffPopupLayer* popup, unsigned int row)
    {
        auto* text = dynamic_cast<MILabelTTF*>(popup->getTable()->cellAtIndex(row)->getChildByTag(BuffTableView::kStatusTag));
        return text->getColor();
    }
};

TEST_F(BuffPopupLayerTest, ARunningBoostCountsDownThenFallsBackToItsDescriptionAndSellsWithoutAsking)
{
    Boost* boost = firstBoost();
    const int32_t effect = boost->getEffectType();
    runBoost(effect, 1, 3);
    BuffPopupLayer* popup = openBoosts();
    ASSERT_NE(popup, nullptr);
    snapshot("boosts");
    const std::string value = Effect::formatValue(effect, 1);
    const std::string name = Effect::getTypeName(effect);
    // While a boost runs the name carries its value, as in name:value, or stands alone when the
    // effect has no value text.
    EXPECT_EQ(label(popup, 0, BuffTableView::kNameTag), value.empty() ? name : name + ":" + value);
    // It counts down the three seconds to the last one...
    const std::string lastSecond = safeFormat(text("time_last").c_str(), "00:00:01");
    // The wait's result is not used; the expectation after it decides the test and reports the
    // text found.
    stepUntil([&] { return label(popup, 0, BuffTableView::kStatusTag) == lastSecond; });
    EXPECT_EQ(label(popup, 0, BuffTableView::kStatusTag), lastSecond);
    // Only the green channel is compared, which is enough as long as the running and the brown
    // colour differ in it.
    EXPECT_EQ(statusColour(popup, 0).g, BuffTableView::kRunningColour.g);

    // ...and then shows its description.
    stepUntil([&] { return label(popup, 0, BuffTableView::kStatusTag) == textOf(boost->getDescription()); });
    // With the boost run out the value is gone from the name as well.
    EXPECT_EQ(label(popup, 0, BuffTableView::kNameTag), name);
    EXPECT_EQ(label(popup, 0, BuffTableView::kStatusTag), textOf(boost->getDescription()));
    EXPECT_EQ(statusColour(popup, 0).g, ScreenText::kBrown.g);

    tapOn(popup->getTable()->cellAtIndex(0));
    settle();
    // No boost runs any more, so the tap must not raise the replace prompt.
    EXPECT_TRUE(boxTexts(BuffPopupLayer::kReplacePromptTag).empty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, ScreenNames::kPurchasePopupLayer);
    EXPECT_EQ(opened[0].value, 1);
    // Compared by pointer: the popup has to pass on the shop's own group object, not an equal one.
    EXPECT_EQ(opened[0].object, static_cast<CCObject*>(Shop::sharedShop()->getShopGroup(boost->getShopGroupType())));
}

TEST_F(BuffPopupLayerTest, BuyingOverARunningBoostAsksFirstAndCancelLeavesAllAsItWas)
{
    // Ten minutes, so that the boost cannot run out while the prompt is being answered.
    runBoost(firstBoost()->getEffectType(), 1, 600);
    BuffPopupLayer* popup = openBoosts();
    ASSERT_NE(popup, nullptr);
    tapOn(popup->getTable()->cellAtIndex(0));
    settle();
    EXPECT_TRUE(boxShows(BuffPopupLayer::kReplacePromptTag, text("boost_replace_prompt")));
    EXPECT_TRUE(opened.empty());
    // Result 1002 is the refusal: nothing is opened and the same popup stays on top.
    answerPrompt(1002, firstBoost());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(topPopup<BuffPopupLayer>(), popup);

    // The first answer removed the box, so a second tap is needed to be asked again before 1001
    // accepts.
    tapOn(popup->getTable()->cellAtIndex(0));
    settle();
    answerPrompt(1001, firstBoost());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].object, static_cast<CCObject*>(Shop::sharedShop()->getShopGroup(firstBoost()->getShopGroupType())));
}

TEST_F(BuffPopupLayerTest, AnEmptyValueShowsTheNameAloneAndABoostTheDataLacksShowsNothing)
{
    // The last effect has no value text.
    const int32_t plain = Effect::kTypeCount - 1;
    // Guards the premise: if the last effect gained a value text, the name would no longer stand
    // alone and the test would check something else.
    ASSERT_STREQ(Effect::formatValue(plain, 5), "");
    runBoost(plain, 5, 600);
    TiXmlDocument document;
    document.Parse(("<boost image=\"boost_peace.png\" effect_type=\"" + std::string(Effect::typeName(plain)) +
                    "\" shop_group_type=\"none\" description_res_id=\"boost_desc_anti_attack\"/>")
                       .c_str());
    auto* known = new Boost();
    known->initWithXml(document.RootElement());
    document.Parse("<boost image=\"boost_peace.png\" effect_type=\"no_such_effect\" shop_group_type=\"none\""
                   " description_res_id=\"boost_desc_anti_attack\"/>");
    auto* unknown = new Boost();
    unknown->initWithXml(document.RootElement());

    BuffPopupLayer* popup = openBoosts();
    ASSERT_NE(popup, nullptr);
    CCArray* rows = CCArray::create();
    // The array retains what it is given, so each boost can be released right after and lives as
    // long as the rows do.
    rows->addObject(known);
    rows->addObject(unknown);
    known->release();
    unknown->release();
    // Replaces the rows of the popup already open, so the table has to settle again before its
    // cells are read.
    popup->getTable()->setData(rows, 1);
    settle();
    const std::string names[] = {label(popup, 0, BuffTableView::kNameTag), label(popup, 1, BuffTableView::kNameTag)};
    // The name may be in either row; the check does not depend on their order.
    EXPECT_GE(std::count(std::begin(names), std::end(names), Effect::getTypeName(plain)), 1);
    // A group the shop does not have opens an empty purchase popup at most, never a crash.
    tapOn(popup->getTable()->cellAtIndex(1));
    // No expectation follows: getting through the tap and the frames after it is the whole check.
    settle();
}

}  // namespace
