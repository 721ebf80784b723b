/*
 * Checks the help screens from the list of groups, through a group's topics, to the page of a
 * single topic, and the way back to a dialog that opened its own help. Help files come from the
 * sample bundle or are downloaded into it by a test before the popup that reads them is created.
 * Layout is judged in world space or against the scroll container, and navigation by which popup
 * is found and which is hidden beneath it.
 */
#include <gtest/gtest.h>

#include "data/help/Help.h"
#include "data/help/HelpGroupCache.h"
#include "data/help/HelpItemImage.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MIScrollView.h"
#include "game/screens/common/ThemeInPlace.h"
#include "game/screens/hero/LeafScreenTestSupport.h"
#include "screens/GameScreens.h"
#include "screens/other/HelpGroupItemListPopupLayer.h"
#include "screens/other/HelpGroupItemListTableView.h"
#include "screens/other/HelpGroupListPopupLayer.h"
#include "screens/other/HelpGroupListTableView.h"
#include "screens/other/HelpPopupLayer.h"
#include "screens/other/HelpScrollViewContainer.h"

namespace {

// A dialog with a help button for its own help file.
class DialogWithHelp : public BrennmarPopupLayer
{
public:
    // The buttons are added only after the base class has shown the dialog; if that fails, the
    // failure is passed on and nothing is added. The panel takes half the screen each way, so its
    // top left corner is at 0.25 across and 0.75 up, which is where the help button is tapped
    // later.
    bool show(int argument) override
    {
        if (!BrennmarPopupLayer::show(argument)) return false;
        addCloseAndHelpButtons(0.5f, 0.5f);
        return true;
    }
    const char* getHelpFileName() override { return "help_marches.hlp"; }
};

class HelpPopupLayerTest : public LeafScreenTest
{
protected:
    void SetUp() override
    {
        LeafScreenTest::SetUp();
        registerGameScreens();
        putThemeInPlace(data->bundle.home.file("data/brennmar/"));
    }
    void TearDown() override
    {
        unregisterGameScreens();
        LeafScreenTest::TearDown();
    }

    // Returns the popup it was given, so a test can create a popup, change its data and only then
    // show it.
    template <typename Popup>
    Popup* shown(Popup* popup)
    {
        MIMainLayer::getCurrentMainLayer()->showPopup(popup);
        settle();
        return popup;
    }

    // The items are inserted as they are, so they have to be well-formed XML.
    static std::string helpFile(const std::string& items)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<help title=\"Guide\">" + items + "</help>";
    }

    // The container's top edge and the view's top edge in world space.
    static float containerTop(HelpPopupLayer* popup)
    {
        // Node space starts at the bottom left, so the top edge lies at the full height. World
        // space makes the result comparable with viewTop, whose node has another parent.
        CCNode* container = popup->getContainer();
        return container->convertToWorldSpace(CCPoint(0, container->getContentSize().height)).y;
    }
    static float viewTop(HelpPopupLayer* popup)
    {
        // The height of the visible window is taken here, not that of the content scrolled inside
        // it.
        MIScrollView* view = popup->getScrollView();
        return view->convertToWorldSpace(CCPoint(0, view->getViewSize().height)).y;
    }

    // The row label of the list with the text.
    static CCNode* rowLabel(CCNode* popup, int tag, const char* text)
    {
        // Matching the tag as well as the text keeps a title with the same words from being taken
        // for a row. Null when no label fits.
        for (CCLabelTTF* label : nodesOf<CCLabelTTF>(popup)) {
            if (label->getTag() == tag && std::string(label->getString()) == text) return label;
        }
        return nullptr;
    }
};

TEST_F(HelpPopupLayerTest, TopicOpensAtItsTopAndALongOneScrolls)
{
    std::string items;
    // Thirty lines are more than the view can hold, which the height comparison below confirms.
    for (int i = 0; i < 30; ++i) items += "<help_text content=\"Line " + std::to_string(i) + " of a long topic.\"/>";
    data->bundle.download("help_long.hlp", helpFile("<help_title content=\"Start\"/>" + items));
    ASSERT_TRUE(ScreenSeams::showPopup("HelpPopupLayer", 0, CCString::create("help_long.hlp")));
    settle();
    auto* popup = popupOf<HelpPopupLayer>();
    ASSERT_NE(popup, nullptr);
    snapshot("help-topic");
    EXPECT_TRUE(shows(popup, "Guide"));
    EXPECT_TRUE(shows(popup, "Start"));
    // The last line is laid out from the start, although it lies below the part that is visible on
    // opening.
    EXPECT_TRUE(shows(popup, "Line 29 of a long topic."));
    EXPECT_GT(popup->getContainer()->getContentSize().height, popup->getScrollView()->getViewSize().height);
    EXPECT_NEAR(containerTop(popup), viewTop(popup), 1.0f);

    // A drag upward shows what lies below.
    const CCPoint before = popup->getScrollView()->getContentOffset();
    const float x = kWidth / 2.0f;
    // Touch heights count from the top of the screen, so the falling values move the finger up, by
    // 100 in five steps of 20.
    press(x, kHeight * 0.7f);
    for (int step = 1; step <= 5; ++step) {
        moveTo(x, kHeight * 0.7f - 20.0f * static_cast<float>(step));
        tick();
    }
    release(x, kHeight * 0.7f - 100);
    // The frames after the release let the scrolling come to rest before the offset is read. A
    // larger y offset means that the content has moved up.
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_GT(popup->getScrollView()->getContentOffset().y, before.y);
}

TEST_F(HelpPopupLayerTest, ShortTopicStartsAtTheTopWithSpaceBelow)
{
    HelpPopupLayer* popup = shown(HelpPopupLayer::create("help_marches.hlp"));
    EXPECT_TRUE(shows(popup, "Marches"));
    // A short topic's container is stretched to the height of the view. Its text can then start at
    // the top edge, with the spare room below it.
    EXPECT_FLOAT_EQ(popup->getContainer()->getContentSize().height, popup->getScrollView()->getViewSize().height);
    EXPECT_NEAR(containerTop(popup), viewTop(popup), 1.0f);
}

TEST_F(HelpPopupLayerTest, ImagesFollowTheirAlignment)
{
    data->bundle.download("help_images.hlp",
                          helpFile("<help_image image_name=\"help_building.png\"/><help_image image_name=\"help_building.png\"/>"
                                   "<help_image image_name=\"help_building.png\"/>"));
    auto* popup = HelpPopupLayer::create("help_images.hlp");
    CCArray* items = popup->getHelp()->getItems();
    ASSERT_EQ(items->count(), 3u);
    // The file is already parsed once the popup is created, and the rows are laid out when it is
    // shown, so the alignment is changed in between. The middle image keeps its default.
    static_cast<HelpItemImage*>(items->objectAtIndex(0))->setAlignment(0);
    static_cast<HelpItemImage*>(items->objectAtIndex(2))->setAlignment(2);
    shown(popup);
    std::vector<CCSprite*> images = spritesWith(popup->getContainer(), "help_building.png");
    ASSERT_EQ(images.size(), 3u);
    const float width = popup->getContainer()->getContentSize().width;
    // Alignment 0 puts the left edge at 0, the default centres the image, and 2 puts the right
    // edge at the container's width.
    EXPECT_NEAR(images[0]->boundingBox().getMinX(), 0, 0.5f);
    EXPECT_NEAR((images[1]->boundingBox().getMinX() + images[1]->boundingBox().getMaxX()) / 2, width / 2, 0.5f);
    EXPECT_NEAR(images[2]->boundingBox().getMaxX(), width, 0.5f);
    // The y axis points up, so the earlier item has the larger y.
    EXPECT_GT(images[0]->getPositionY(), images[1]->getPositionY());
}

TEST_F(HelpPopupLayerTest, MissingImagesAndFormatsInTextsShowNothingOrPlainText)
{
    // A picture the search paths reach only through a folder in the name stays unshown.
    const std::string picture = CCFileUtils::sharedFileUtils()->fullPathForFilename("help_building.png");
    // A real copy is placed in the folder, so the name with the folder does lead to a picture and
    // its absence on screen is not due to a missing file.
    data->bundle.download("inner/help_building.png", TemporaryFolder::read(picture).value_or(""));
    data->bundle.download("help_faults.hlp",
                          helpFile("<help_image image_name=\"not_in_bundle.png\"/>"
                                   "<help_image image_name=\"inner/help_building.png\"/>"
                                   "<help_image image_name=\"../secret.png\"/>"
                                   "<help_text content=\"100%s sure %n %d\"/>"
                                   "<help_image image_name=\"help_building.png\"/>"));
    HelpPopupLayer* popup = shown(HelpPopupLayer::create("help_faults.hlp"));
    // The text must appear character by character; used as a format string, its percent signs
    // would ask for arguments that do not exist.
    EXPECT_TRUE(shows(popup, "100%s sure %n %d"));
    EXPECT_EQ(spritesWith(popup->getContainer(), "help_building.png").size(), 1u);
    // The missing images took no room: the text follows the title bar directly.
    CCNode* container = popup->getContainer();
    const float h = container->getContentSize().height;
    for (CCLabelTTF* label : nodesOf<CCLabelTTF>(container)) {
        if (std::string(label->getString()) != "100%s sure %n %d") continue;
        // The top of the text lies 0.096 plus 0.02 of the container's height below the container's
        // top: at a height of 500, that is 500 - 48 - 10 = 442. Room kept for a missing image
        // would push it lower.
        EXPECT_NEAR(label->boundingBox().getMaxY(), h - 0.096f * h - 0.02f * h, 1.0f);
    }
}

TEST_F(HelpPopupLayerTest, FileNamesWithAFolderOrDotsReadNothing)
{
    data->bundle.download("help_marches_copy.hlp", SampleBundle::sampleFile("help_marches.hlp"));
    for (const char* name : {"../help_marches.hlp", "sub/help_marches.hlp", "..", "", "not_there.hlp"}) {
        // The capture is taken right after create, because the file is read there and not when the
        // popup is shown.
        CapturedLog captured;
        HelpPopupLayer* popup = HelpPopupLayer::create(name);
        const std::string logged = captured.take();
        EXPECT_NE(logged.find("Help failed to init"), std::string::npos) << name;
        // A file that cannot be read still yields a popup. Its help has no items, and it opens and
        // closes like any other.
        EXPECT_EQ(popup->getHelp()->getItems()->count(), 0u) << name;
        shown(popup);
        EXPECT_FALSE(shows(popup, "Marches")) << name;
        popup->onCloseButton();
        settle();
        EXPECT_EQ(popupOf<HelpPopupLayer>(), nullptr) << name;
    }
}

TEST_F(HelpPopupLayerTest, HelpButtonOpensTheDialogsFileAndTheDialogComesBack)
{
    auto* dialog = new DialogWithHelp();
    // The test gives up its own reference here, so from then on the dialog lives as long as the
    // layer that shows it holds it.
    dialog->autorelease();
    shown(dialog);
    // The help button sits at the top left corner of the panel.
    tapAt(0.5f - 0.25f + 0.02f, 0.5f + 0.25f - 0.02f);
    settle();
    auto* help = popupOf<HelpPopupLayer>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(shows(help, "Marches"));
    // The dialog is hidden, not closed, while its help is open. That is why the same object, and
    // not a new one, is found at the end.
    EXPECT_FALSE(dialog->isVisible());

    help->onCloseButton();
    settle();
    EXPECT_EQ(popupOf<HelpPopupLayer>(), nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(popupOf<DialogWithHelp>(), dialog);
}

TEST_F(HelpPopupLayerTest, GroupsListOpensAGroupsTopicsOrItsOnlyTopic)
{
    ASSERT_TRUE(ScreenSeams::showPopup("HelpGroupListPopupLayer"));
    settle();
    auto* groups = popupOf<HelpGroupListPopupLayer>();
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->getTag(), HelpGroupListPopupLayer::kTag);
    snapshot("help-groups");
    EXPECT_TRUE(shows(groups, getString("walkthrough")));
    // Both lists make their table over the panel and its title, in the popup's own z-order.
    const auto madeAfterThePanel = [](HelpGroupListPopupLayer* list) {
        // With equal z-order, the later child is drawn on top, so the table has to come after the
        // panel in the list of children. The panel is expected as the first child; a missing panel
        // or table makes the result false.
        CCArray* children = list->getChildren();
        auto* panel = dynamic_cast<MIScale9Sprite*>(children->objectAtIndex(0));
        return panel != nullptr && list->getTable() != nullptr &&
               children->indexOfObject(list->getTable()) > children->indexOfObject(panel) &&
               list->getTable()->getZOrder() == panel->getZOrder();
    };
    EXPECT_TRUE(madeAfterThePanel(groups));

    CCNode* city = rowLabel(groups, HelpGroupListTableView::kLabelTag, "City");
    ASSERT_NE(city, nullptr);
    tapOn(city);
    settle();
    auto* topics = popupOf<HelpGroupItemListPopupLayer>();
    ASSERT_NE(topics, nullptr);
    snapshot("help-group-topics");
    EXPECT_TRUE(shows(topics, "City"));
    // The topics popup derives from the groups popup, so the same check serves both.
    EXPECT_TRUE(madeAfterThePanel(topics));
    EXPECT_FALSE(groups->isVisible());
    CCNode* resources = rowLabel(topics, HelpGroupItemListTableView::kLabelTag, "Resources");
    ASSERT_NE(resources, nullptr);
    tapOn(resources);
    settle();
    auto* help = popupOf<HelpPopupLayer>();
    ASSERT_NE(help, nullptr);
    // The title comes from the topic's own file, so it shows that the tapped row opened the right
    // one.
    EXPECT_STREQ(help->getHelp()->getTitle()->getCString(), "Resources");
}

TEST_F(HelpPopupLayerTest, GroupWithOneTopicOpensItDirectly)
{
    // In the sample data World has a single topic, so a list of topics would offer no choice and
    // is skipped.
    auto* groups = shown(HelpGroupListPopupLayer::create());
    CCNode* world = rowLabel(groups, HelpGroupListTableView::kLabelTag, "World");
    ASSERT_NE(world, nullptr);
    tapOn(world);
    settle();
    EXPECT_EQ(popupOf<HelpGroupItemListPopupLayer>(), nullptr);
    auto* help = popupOf<HelpPopupLayer>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(shows(help, "Marches"));
}

TEST_F(HelpPopupLayerTest, AGroupWithoutTopicsOpensNothing)
{
    // A help_groups.xml from the update server may hold a group without any topic.
    data->bundle.download("help_groups.xml",
                          "<help_groups><help_group name=\"City\"/>"
                          "<help_group name=\"World\"><help_item name=\"Marches\" "
                          "file=\"help_marches.hlp\"/></help_group></help_groups>");
    // The list takes its rows from the cache, so the downloaded file has to be loaded before the
    // popup is created.
    ASSERT_EQ(HelpGroupCache::sharedHelpGroupCache()->load(), 1);
    auto* groups = shown(HelpGroupListPopupLayer::create());
    CCNode* empty = rowLabel(groups, HelpGroupListTableView::kLabelTag, "City");
    ASSERT_NE(empty, nullptr);
    tapOn(empty);
    settle();
    EXPECT_EQ(popupOf<HelpGroupItemListPopupLayer>(), nullptr);
    EXPECT_EQ(popupOf<HelpPopupLayer>(), nullptr);
    // The tap on the group without topics must leave the same list open and usable.
    EXPECT_EQ(popupOf<HelpGroupListPopupLayer>(), groups);
    // The other groups still open.
    tapOn(rowLabel(groups, HelpGroupListTableView::kLabelTag, "World"));
    settle();
    EXPECT_NE(popupOf<HelpPopupLayer>(), nullptr);
}

}  // namespace
