/*
 * Drives the notification switches popup through a scripted server. The settings popup asks for a
 * switch string, the test's reply opens the switches, and the checks then compare the string, the
 * ticks in the rows and the frames sent. Each character of the string stands for one table row,
 * and edits stay in the popup until OK sends the whole string. An error reply leaves the popup
 * open, a good reply closes it, and the close button sends nothing.
 */
#include <gtest/gtest.h>

#include "core/CCString.h"
#include "game/screens/other/SettingsScreenTestSupport.h"
#include "protocol/account/ProtocolConfigNotifySettings.h"
#include "protocol/account/ProtocolQueryNotifySettings.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/main/ScreenSeams.h"
#include "screens/other/PushConfigPopupLayer.h"
#include "screens/other/PushConfigTableView.h"
#include "screens/other/SettingsPopupLayer.h"

namespace {

class PushConfigPopupLayerTest : public SettingsScreenTest
{
protected:
    // The switches as the settings popup opens them from the server's reply.
    PushConfigPopupLayer* openSwitches(const std::string& switches)
    {
        // A fatal gtest assertion needs a void function, so this helper only uses EXPECT and
        // returns null on failure; callers must check the pointer.
        EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kSettingsPopupLayer));
        settle();
        auto* settings = topPopup<SettingsPopupLayer>();
        if (settings == nullptr) return nullptr;
        // Counted before the click, so the request is looked for among the frames the click adds.
        const size_t before = server.frames().size();
        settings->onPushConfigClicked(nullptr);
        answer(expectRequest(before, ProtocolQueryNotifySettings::kCode), Wire().str(switches));
        settle();
        return topPopup<PushConfigPopupLayer>();
    }
    static CCTableViewCell* row(PushConfigPopupLayer* popup, unsigned int index)
    {
        return popup->getTable()->cellAtIndex(index);
    }
    static bool tickShown(PushConfigPopupLayer* popup, unsigned int index)
    {
        CCTableViewCell* cell = row(popup, index);
        // A missing cell or tick also counts as not shown, so a false result alone does not prove
        // that the row exists.
        CCNode* tick = cell != nullptr ? cell->getChildByTag(ScreenTag::kPushSwitchTick) : nullptr;
        return tick != nullptr && tick->isVisible();
    }
};

TEST_F(PushConfigPopupLayerTest, TouchesFlipSwitchesAndOkSendsTheWholeString)
{
    PushConfigPopupLayer* push = openSwitches("10x0");
    ASSERT_NE(push, nullptr);
    snapshot("push-config");
    EXPECT_EQ(push->getTable()->getData()->count(), 4u);
    EXPECT_TRUE(tickShown(push, 0));
    EXPECT_FALSE(tickShown(push, 1));
    // Anything but '1' shows as off and turns on when touched.
    EXPECT_FALSE(tickShown(push, 2));
    EXPECT_EQ(std::string(static_cast<MILabelTTF*>(row(push, 1)->getChildByTag(ScreenTag::kPushSwitchLabel))->getString()),
              text("push_switch_1"));
    // A whole row wide, from the tick's right edge.
    CCNode* cell = row(push, 1);
    const CCRect tick = cell->getChildByTag(ScreenTag::kPushSwitchTick)->boundingBox();
    const CCRect label = cell->getChildByTag(ScreenTag::kPushSwitchLabel)->boundingBox();
    EXPECT_NEAR(label.getMinX(), tick.getMaxX(), 1.0f);
    EXPECT_NEAR(label.size.width, cell->getContentSize().width, 1.0f);
    // From "10x0", touching row 0 turns '1' into '0' and touching row 2 turns 'x' into '1'; rows 1
    // and 3 keep their '0', which gives "0010".
    press(row(push, 0)->getChildByTag(ScreenTag::kPushSwitchLabel));
    press(row(push, 2)->getChildByTag(ScreenTag::kPushSwitchLabel));
    EXPECT_EQ(push->getSwitches(), "0010");
    EXPECT_FALSE(tickShown(push, 0));
    EXPECT_TRUE(tickShown(push, 2));

    const size_t before = server.frames().size();
    push->onOkClicked(nullptr);
    answerError(expectRequest(before, ProtocolConfigNotifySettings::kCode, Wire().str("0010")), 20004);
    settle();
    EXPECT_EQ(topPopup<PushConfigPopupLayer>(), push);
    // Works on the popup that survived the failed save: all four characters become '1' whatever
    // they were, and the ticks follow at once.
    push->onDefaultClicked(nullptr);
    EXPECT_EQ(push->getSwitches(), "1111");
    EXPECT_TRUE(tickShown(push, 1));
    const size_t again = server.frames().size();
    push->onOkClicked(nullptr);
    answer(expectRequest(again, ProtocolConfigNotifySettings::kCode, Wire().str("1111")));
    settle();
    EXPECT_EQ(topPopup<PushConfigPopupLayer>(), nullptr);
}

TEST_F(PushConfigPopupLayerTest, ClosingDiscardsTheEditsAndAnEmptyStringStillWorks)
{
    PushConfigPopupLayer* push = openSwitches("01");
    ASSERT_NE(push, nullptr);
    push->onDefaultClicked(nullptr);
    // Taken after the default button, so the check shows that neither the edit nor the closing
    // reaches the server.
    const size_t before = server.frames().size();
    push->onCloseButton();
    settle();
    EXPECT_EQ(server.frames().size(), before);
    // The next opening starts from the server's string again.
    push = openSwitches("01");
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->getSwitches(), "01");
    push->onCloseButton();
    settle();

    push = openSwitches("");
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->getTable()->getData()->count(), 0u);
    // With no rows there is nothing to turn on, yet OK must still send its request.
    push->onDefaultClicked(nullptr);
    const size_t empty = server.frames().size();
    push->onOkClicked(nullptr);
    answer(expectRequest(empty, ProtocolConfigNotifySettings::kCode, Wire().str("")));
}

}  // namespace
