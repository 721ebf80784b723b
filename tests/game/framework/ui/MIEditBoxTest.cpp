#include <gtest/gtest.h>

#include <string>

#include "framework/ui/MIEditBox.h"
#include "framework/ui/MIEditBoxMultiLine.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScrollView.h"
#include "game/framework/ui/SwallowingLayer.h"
#include "game/framework/ui/WidgetStageTest.h"
#include "platform/linux/CCEditBoxImplLinux.h"
#include "platform/linux/LinuxTextField.h"

namespace {

LinuxTextField* fieldOf(CCEditBox* box)
{
    return static_cast<CCEditBoxImplLinux*>(box->getEditBoxImpl())->getTextField();
}

class MIEditBoxTest : public WidgetStageTest
{
protected:
    void SetUp() override
    {
        WidgetStageTest::SetUp();
        loadImage("bg_empty.png", 8, 8, fixtures::Rgba{0, 0, 0, 0});
    }
};

TEST_F(MIEditBoxTest, AOneLineFieldFillsItsRectangleSwallowsItsTouchesAndKeepsItsLimit)
{
    MIEditBox* box = MIEditBox::create(CCRect(0.5f, 0.5f, 0.5f, 0.1f), -20, mainLayer, "bg_empty.png",
                                       CCRect(1, 1, 1, 1), 1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), mainLayer);
    EXPECT_FLOAT_EQ(box->getContentSize().width, 240);
    EXPECT_FLOAT_EQ(box->getPositionX(), 240);
    EXPECT_FLOAT_EQ(box->getPositionY(), 160);
    auto* below = SwallowingLayer::create(-10);
    mainLayer->addChild(below);
    tick();
    tap(240, 160);
    EXPECT_EQ(below->began, 0);
    EXPECT_TRUE(fieldOf(box)->isEditing());

    // Five characters at most: a paste that does not fit is refused whole.
    box->setMaxLength(5);
    box->setText("");
    fieldOf(box)->insertText("abc");
    fieldOf(box)->insertText("def");
    EXPECT_STREQ(box->getText(), "abc");
    fieldOf(box)->insertText("de");
    fieldOf(box)->insertText("f");
    EXPECT_STREQ(box->getText(), "abcde");
    fieldOf(box)->resignFirstResponder();

    // A background that does not load still gives the field, in its parent at its place.
    MIEditBox* bare = MIEditBox::create(CCRect(0.5f, 0.25f, 0.5f, 0.1f), -20, mainLayer, "no_such_field.png",
                                        CCRect(1, 1, 1, 1), 1);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getParent(), mainLayer);
    EXPECT_FLOAT_EQ(bare->getPositionY(), 80);
    bare->setText("x");
    tick();
}

TEST_F(MIEditBoxTest, TheTextAreaEditsOnATapAndScrollsOnADrag)
{
    // x 120..360, y 80..240 (view points alike); a line is a fifth of it.
    MIEditBoxMultiLine* area =
        MIEditBoxMultiLine::create(CCRect(0.5f, 0.5f, 0.5f, 0.5f), 0.2f, -20, mainLayer, "bg_empty.png", CCRect(1, 1, 1, 1));
    ASSERT_NE(area, nullptr);
    MIEditBox* box = area->getEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisible());
    area->setMaxLength(12);
    area->setText("Our alliance");
    tick();

    // Outside: not taken. A drag of 9 points is still a tap; 10 is a scroll.
    tap(60, 160);
    EXPECT_FALSE(box->isVisible());
    press(240, 160);
    moveTo(245, 164);
    release(245, 164);
    EXPECT_TRUE(box->isVisible());
    EXPECT_STREQ(box->getText(), "Our alliance");
    EXPECT_TRUE(fieldOf(box)->isEditing());

    // Typing stops at the limit; the end of editing brings the text back, from its first line.
    fieldOf(box)->insertText("!");
    fieldOf(box)->deleteBackward();
    fieldOf(box)->deleteBackward();
    fieldOf(box)->insertText("s");
    fieldOf(box)->insertText("??");
    fieldOf(box)->resignFirstResponder();
    EXPECT_FALSE(box->isVisible());
    EXPECT_STREQ(area->getText(), "Our allians");
    MIScrollView* view = area->getScrollView();
    MILabelTTF* label = area->getLabel();
    EXPECT_NEAR(label->convertToWorldSpace(CCPoint(0, label->getContentSize().height)).y,
                view->convertToWorldSpace(CCPoint(0, view->getViewSize().height)).y, 0.5f);

    // Whole points of the view, either way: 10 is a scroll, 9 a tap.
    const struct
    {
        float dx, dy;
        bool opens;
    } drags[] = {{6, 6, false}, {0, 10, false}, {10, 0, false}, {-5, -5, false}, {0, 9, true}, {4.9f, 4.9f, true}};
    for (const auto& d : drags) {
        SCOPED_TRACE(testing::Message() << d.dx << ", " << d.dy);
        press(240, 160);
        moveTo(240 + d.dx, 160 + d.dy);
        release(240 + d.dx, 160 + d.dy);
        EXPECT_EQ(box->isVisible(), d.opens);
        if (box->isVisible()) fieldOf(box)->resignFirstResponder();
    }
    EXPECT_FALSE(box->isVisible());

    // A long text keeps every line and scrolls.
    std::string longText;
    for (int i = 0; i < 30; ++i) longText += "Line " + std::to_string(i) + "\n";
    area->setText(longText.c_str());
    EXPECT_EQ(area->getText(), longText);
    EXPECT_GT(label->getContentSize().height, view->getViewSize().height);
}

}  // namespace
