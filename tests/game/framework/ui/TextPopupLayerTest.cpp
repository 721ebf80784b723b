/*
 * Checks a popup that shows its text in a scroll view: where the text starts, that a drag scrolls
 * it and that the close button removes the popup. open() shows the popup and runs 30 frames before
 * anything is measured. Label and view have their own coordinate spaces, so their top edges are
 * compared in world points.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/TextPopupLayer.h"
#include "game/framework/ui/WidgetStageTest.h"

class TextPopupLayerTest : public WidgetStageTest
{
protected:
    void SetUp() override
    {
        WidgetStageTest::SetUp();
        using namespace fixtures;
        folders.resources.write("bg_popup_2.png", pngBytes(40, 40, solid(40, 40, {40, 40, 90, 255}), true));
        folders.resources.write("button_close.png", pngBytes(40, 40, solid(40, 40, {255, 0, 0, 255}), true));
    }

    TextPopupLayer* open(const std::string& text)
    {
        TextPopupLayer* popup = TextPopupLayer::create(text.c_str());
        mainLayer->showPopup(popup);
        for (int i = 0; i < 30; ++i) tick();
        return popup;
    }

    // The label's top edge and the view's, in world points.
    static float labelTop(TextPopupLayer* popup)
    {
        MILabelTTF* label = popup->getLabel();
        return label->convertToWorldSpace(CCPoint(0, label->getContentSize().height)).y;
    }
    static float viewTop(TextPopupLayer* popup)
    {
        // The visible size marks the view's top edge; the scrolled content may be far taller.
        MIScrollView* view = popup->getScrollView();
        return view->convertToWorldSpace(CCPoint(0, view->getViewSize().height)).y;
    }
};

TEST_F(TextPopupLayerTest, AShortTextStartsAtTheTopOfTheView)
{
    TextPopupLayer* popup = open("Rules");
    ASSERT_NE(popup->getScrollView(), nullptr);
    EXPECT_EQ(popup->getScrollView()->getContainer(), popup->getLabel());
    EXPECT_NEAR(labelTop(popup), viewTop(popup), 0.5f);
    // Centred across the view.
    MIScrollView* view = popup->getScrollView();
    EXPECT_NEAR(view->getContentOffset().x, (view->getViewSize().width - popup->getLabel()->getContentSize().width) / 2,
                0.01f);
}

TEST_F(TextPopupLayerTest, ALongTextScrollsAndTheCloseButtonClosesThePopup)
{
    std::string text;
    // Sixty lines make the label over twice as high as the view, which leaves room to scroll.
    for (int i = 0; i < 60; ++i) text += "Line " + std::to_string(i) + " of the rules of the city.\n";
    TextPopupLayer* popup = open(text);
    MIScrollView* view = popup->getScrollView();
    EXPECT_GT(popup->getLabel()->getContentSize().height, view->getViewSize().height * 2);
    EXPECT_NEAR(labelTop(popup), viewTop(popup), 0.5f);
    // Dragging up shows the lines further down.
    const float before = view->getContentOffset().y;
    // View points run downwards, so going from y 200 to 140 in six steps of 10 moves the finger
    // up.
    press(240, 200);
    for (int i = 1; i <= 6; ++i) {
        moveTo(240, 200 - 10.0f * static_cast<float>(i));
        tick();
    }
    release(240, 140);
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_GT(view->getContentOffset().y, before + 20);

    // Closing takes the popup off its parent, which may hold the last reference; the extra one
    // keeps getParent() valid below.
    popup->retain();
    // The close button sits at the panel's top right corner: panel 0.5 wide and 0.5 high.
    const float w = 0.5f * BrennmarPopupLayer::getAspectScale();
    // The panel's top is at 0.5 + 0.25 = 0.75 of the height. The tap lands 0.02 inside the top and
    // right edges, and 1 - 0.73 turns the height into view points: 0.27 * 320 = 86.4.
    tap((0.5f + w / 2 - 0.02f) * kWidth, (1 - (0.75f - 0.02f)) * kHeight);
    for (int i = 0; i < 60; ++i) tick();
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}
