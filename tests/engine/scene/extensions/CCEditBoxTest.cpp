#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine.h"
#include "support/ImageFixtures.h"
#include "engine/scene/WindowTestSupport.h"
#include "support/SDLInput.h"

namespace {

using Log = std::vector<std::string>;

struct RecordingEditDelegate : CCEditBoxDelegate
{
    void editBoxEditingDidBegin(CCEditBox* box) override { add("begin", box); }
    void editBoxEditingDidEnd(CCEditBox* box) override { add("end", box); }
    void editBoxTextChanged(CCEditBox* box, const std::string& text) override
    {
        add("changed " + text, box);
    }
    void editBoxReturn(CCEditBox* box) override { add("return", box); }

    void add(const std::string& what, CCEditBox* box)
    {
        log.push_back(names.empty() ? what : names[box] + " " + what);
    }

    Log log;
    std::map<CCEditBox*, std::string> names;
};

CCScale9Sprite* background()
{
    auto* texture = new CCTexture2D();
    const std::vector<fixtures::Rgba> pixels = fixtures::solid(30, 30, {60, 60, 60, 255});
    texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 30, 30, CCSize(30, 30));
    texture->autorelease();
    auto* sprite = new CCScale9Sprite();
    sprite->initWithBatchNode(CCSpriteBatchNode::create(texture, 9), CCRectZero, CCRectZero);
    sprite->autorelease();
    return sprite;
}

class EditBoxTest : public WindowTest
{
protected:
    void TearDown() override
    {
        EAGLView::setVirtualKeyboardHeight(0);
        WindowTest::TearDown();
    }

    // A box of the given size centred at (x, y).
    CCEditBox* addBox(CCSize size, float x, float y)
    {
        CCEditBox* box = CCEditBox::create(size, background());
        EXPECT_NE(box, nullptr);
        box->setPosition(CCPoint(x, y));
        box->setDelegate(&delegate);
        scene->addChild(box);
        return box;
    }

    static LinuxTextField* field(CCEditBox* box)
    {
        return static_cast<CCEditBoxImplLinux*>(box->getEditBoxImpl())->getTextField();
    }
    static CCLabelTTF* idleLabel(CCEditBox* box)
    {
        return static_cast<CCEditBoxImplLinux*>(box->getEditBoxImpl())->getLabel();
    }

    void tap(float x, float y)
    {
        press(x, y);
        release(x, y);
    }

    static void type(const char* text)
    {
        sdlinput::textInput(text);
        pump();
    }

    RecordingEditDelegate delegate;
};

TEST_F(EditBoxTest, ATapEditsAndTypedTextBackspaceAndReturnReachTheFieldAndTheDelegate)
{
    CCEditBox* box = addBox(CCSize(100, 30), 80, 60);
    frame();
    // Pressed and released outside: nothing opens.
    press(80, 60);
    release(150, 110);
    EXPECT_FALSE(box->getEditBoxImpl()->isEditing());

    tap(80, 60);
    ASSERT_TRUE(box->getEditBoxImpl()->isEditing());
    EXPECT_TRUE(field(box)->isVisible());
    type("h\xC3\xA9");
    sdlinput::backspace();
    // Text being composed goes nowhere until it is typed.
    sdlinput::textEditing("ni");
    pump();
    EXPECT_EQ(field(box)->getMarkedText(), "ni");
    type("\xE4\xBD\xA0");
    EXPECT_STREQ(box->getText(), "h\xE4\xBD\xA0");
    sdlinput::enter();
    pump();
    EXPECT_EQ(delegate.log, (Log{"begin", "changed h\xC3\xA9", "changed h", "changed h\xE4\xBD\xA0", "end", "return"}));
    EXPECT_FALSE(box->getEditBoxImpl()->isEditing());
    EXPECT_FALSE(field(box)->isVisible());
    EXPECT_TRUE(idleLabel(box)->isVisible());
    EXPECT_STREQ(idleLabel(box)->getString(), "h\xE4\xBD\xA0");

    // With no box editing, typing goes nowhere.
    delegate.log.clear();
    type("x");
    sdlinput::backspace();
    pump();
    EXPECT_TRUE(delegate.log.empty());
    EXPECT_STREQ(box->getText(), "h\xE4\xBD\xA0");

    // A tap outside ends the editing, once.
    tap(80, 60);
    frame();
    tap(10, 110);
    frame();
    EXPECT_EQ(delegate.log, (Log{"begin", "end", "return"}));

    // So does leaving the scene.
    delegate.log.clear();
    tap(80, 60);
    box->removeFromParentAndCleanup(true);
    EXPECT_EQ(delegate.log, (Log{"begin", "end", "return"}));
    EXPECT_FALSE(eagl->isKeyboardShown());
}

TEST_F(EditBoxTest, ATouchWhileTheKeyboardIsUpOnlyEndsTheEditAndKeepsItsText)
{
    // Everything the touch dispatcher hands out, below the boxes.
    struct Behind : CCLayer
    {
        void ccTouchesBegan(CCSet*, CCEvent*) override { ++began; }
        void ccTouchesEnded(CCSet*, CCEvent*) override { ++ended; }
        int began = 0;
        int ended = 0;
    };
    auto* behind = new Behind();
    behind->init();
    behind->autorelease();
    scene->addChild(behind, -1);
    behind->setTouchEnabled(true);
    CCEditBox* first = addBox(CCSize(100, 30), 80, 90);
    CCEditBox* second = addBox(CCSize(100, 30), 80, 30);
    delegate.names = {{first, "first"}, {second, "second"}};
    frame();

    // On the other box, and beside both: the edit ends with its text, the keyboard closes, and
    // neither the other box nor anything behind sees the touch.
    const struct
    {
        float x;
        float y;
    } places[] = {{80, 30}, {10, 110}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.y);
        first->setText("");
        delegate.log.clear();
        tap(80, 90);
        type("a");
        type("b");
        behind->began = behind->ended = 0;
        tap(place.x, place.y);
        frame();
        EXPECT_FALSE(first->getEditBoxImpl()->isEditing());
        EXPECT_FALSE(second->getEditBoxImpl()->isEditing());
        EXPECT_FALSE(eagl->isKeyboardShown());
        EXPECT_EQ(behind->began, 0);
        EXPECT_EQ(behind->ended, 0);
        EXPECT_STREQ(first->getText(), "ab");
        EXPECT_TRUE(idleLabel(first)->isVisible());
        EXPECT_STREQ(idleLabel(first)->getString(), "ab");
        EXPECT_EQ(delegate.log,
                  (Log{"first begin", "first changed a", "first changed ab", "first end", "first return"}));
    }

    // With the keyboard down, the next tap edits the other box.
    tap(80, 30);
    ASSERT_TRUE(second->getEditBoxImpl()->isEditing());
    type("c");
    EXPECT_STREQ(second->getText(), "c");
    EXPECT_STREQ(first->getText(), "ab");
    sdlinput::enter();
    pump();
}

TEST_F(EditBoxTest, TheMaximumLengthCountsUtf16UnitsAndRefusesAWholeEvent)
{
    CCEditBox* box = addBox(CCSize(140, 30), 80, 60);
    box->setMaxLength(5);
    box->setText("abcd");
    box->touchDownAction(nullptr, CCControlEventTouchUpInside);
    type("e");
    type("f");
    EXPECT_STREQ(box->getText(), "abcde");

    // A paste of three into room for three passes; of four into room for three does not.
    box->setText("ab");
    type("xyz");
    EXPECT_STREQ(box->getText(), "abxyz");
    box->setText("ab");
    type("wxyz");
    EXPECT_STREQ(box->getText(), "ab");
    // A character past U+FFFF takes two units.
    box->setText("abc");
    type("\xF0\x9F\x98\x80");
    type("d");
    EXPECT_STREQ(box->getText(), "abc\xF0\x9F\x98\x80");
    // Backspace takes the whole character.
    sdlinput::backspace();
    pump();
    EXPECT_STREQ(box->getText(), "abc");

    // A negative limit never refuses.
    box->setMaxLength(-1);
    const std::string longText(300, 'q');
    for (int i = 0; i < 10; ++i) type(longText.substr(0, 30).c_str());
    EXPECT_EQ(std::string(box->getText()).size(), 303u);
    sdlinput::enter();
    pump();
}

TEST_F(EditBoxTest, IdlePasswordsShowADotPerByteAndNeverReachALogLine)
{
    CCEditBox* box = addBox(CCSize(200, 30), 80, 60);
    box->setInputFlag(kEditBoxInputFlagPassword);
    testing::internal::CaptureStdout();
    box->setText("abc");
    EXPECT_STREQ(idleLabel(box)->getString(), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
    box->setText("\xC3\xA9");
    EXPECT_STREQ(idleLabel(box)->getString(), "\xE2\x97\x8F\xE2\x97\x8F");
    box->touchDownAction(nullptr, CCControlEventTouchUpInside);
    type("s3cr3t");
    sdlinput::enter();
    pump();
    frame();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("s3cr3t"), std::string::npos) << out;
    EXPECT_EQ(std::string(idleLabel(box)->getString()).size(), 8u * 3);

    // A long idle text shows only its first width - 10 points.
    CCEditBox* plain = addBox(CCSize(200, 30), 80, 20);
    plain->setText(std::string(120, 'W').c_str());
    EXPECT_FLOAT_EQ(idleLabel(plain)->getTextureRect().size.width, 190);
    plain->setText("W");
    EXPECT_LT(idleLabel(plain)->getTextureRect().size.width, 190);
}

// Typed text wider than its box is drawn only inside the box, its end and the caret in view; a
// shorter text starts at the left again.
TEST_F(EditBoxTest, TypedTextStaysInsideItsBoxWithTheCaretInView)
{
    // The box spans x 50 to 110 and y 45 to 75.
    CCEditBox* box = addBox(CCSize(60, 30), 80, 60);
    std::vector<PixelProbe::Sample> samples;
    for (int y = 47; y <= 73; y += 2) {
        for (int x = 0; x < kWidth; ++x) samples.push_back({x, y});
    }
    PixelProbe* probe = PixelProbe::create(samples);
    scene->addChild(probe, INT_MAX);
    frame();
    tap(80, 60);
    ASSERT_TRUE(box->getEditBoxImpl()->isEditing());
    type("WWWWWWWWWWWWWWWWWWWW");
    frame();
    ASSERT_EQ(probe->pixels.size(), samples.size());

    const GLPixel black{0, 0, 0, 255};
    // Bright pixels (text or caret) by column, left of the box, in it, and right of it.
    auto brightColumns = [&](int from, int to) {
        std::vector<int> columns;
        for (size_t i = 0; i < samples.size(); ++i) {
            const GLPixel& p = probe->pixels[i];
            if (samples[i].x >= from && samples[i].x < to && p.r > 160 && p.g > 160 && p.b > 160) {
                columns.push_back(samples[i].x);
            }
        }
        return columns;
    };
    std::vector<std::string> drawnOutside;
    for (size_t i = 0; i < samples.size(); ++i) {
        if ((samples[i].x < 50 || samples[i].x >= 110) && !probe->pixels[i].near(black, 1)) {
            drawnOutside.push_back(std::to_string(samples[i].x) + "," + std::to_string(samples[i].y));
        }
    }
    EXPECT_EQ(drawnOutside, std::vector<std::string>{});
    // The text's end and the caret lie in the box's last tenth.
    EXPECT_FALSE(brightColumns(100, 110).empty());
    EXPECT_FALSE(brightColumns(50, 60).empty());
    // Nothing stays clipped after the field.
    EXPECT_FALSE(probe->scissorEnabled);

    for (int i = 0; i < 19; ++i) sdlinput::backspace();
    pump();
    frame();
    EXPECT_STREQ(box->getText(), "W");
    EXPECT_FALSE(brightColumns(55, 65).empty());
    EXPECT_TRUE(brightColumns(80, 110).empty());
}

// While an empty box edits, its field shows the placeholder in the platform's grey (the idle
// labels are hidden then); the first character typed takes its place, and it comes back when the
// text is emptied again.
TEST_F(EditBoxTest, AnEmptyFieldShowsItsPlaceholderInGreyWhileItEdits)
{
    // The box spans x 30 to 130 and y 45 to 75; the caret of an empty field stands before x 40,
    // a typed "M" and the caret after it before x 60.
    CCEditBox* box = addBox(CCSize(100, 30), 80, 60);
    box->setPlaceHolder("MMMM");
    std::vector<PixelProbe::Sample> samples;
    for (int y = 47; y <= 73; ++y) {
        for (int x = 40; x < 128; ++x) samples.push_back({x, y});
    }
    PixelProbe* probe = PixelProbe::create(samples);
    scene->addChild(probe, INT_MAX);
    // The brightest channel drawn in the box from column x on.
    auto brightest = [&](int x) {
        int most = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            const GLPixel& p = probe->pixels[i];
            if (samples[i].x >= x) most = std::max({most, int(p.r), int(p.g), int(p.b)});
        }
        return most;
    };
    frame();
    tap(80, 60);
    ASSERT_TRUE(box->getEditBoxImpl()->isEditing());
    frame();
    ASSERT_EQ(probe->pixels.size(), samples.size());
    EXPECT_GE(brightest(40), 170);
    EXPECT_LE(brightest(40), 180);

    type("M");
    frame();
    EXPECT_GE(brightest(40), 250) << "the white text";
    EXPECT_LE(brightest(60), 70) << "no placeholder beside it";

    sdlinput::backspace();
    pump();
    frame();
    EXPECT_STREQ(box->getText(), "");
    EXPECT_GE(brightest(40), 170);
    EXPECT_LE(brightest(40), 180);
}

TEST_F(EditBoxTest, TheViewMovesAboveTheKeyboardAndBackAndFollowsTheNextBox)
{
    EAGLView::setVirtualKeyboardHeight(40);
    // Bottom edge 30 points below the keyboard's top (y 40); another box well above it.
    CCEditBox* low = addBox(CCSize(100, 30), 80, 25);
    CCEditBox* high = addBox(CCSize(100, 30), 80, 95);
    delegate.names = {{low, "low"}, {high, "high"}};
    frame();

    low->touchDownAction(nullptr, CCControlEventTouchUpInside);
    EXPECT_FLOAT_EQ(eagl->getFrame().origin.y, -34);
    sdlinput::enter();
    pump();
    EXPECT_FLOAT_EQ(eagl->getFrame().origin.y, 0);

    // From the high box to the low one with the keyboard up: the keyboard is announced again.
    high->touchDownAction(nullptr, CCControlEventTouchUpInside);
    EXPECT_FLOAT_EQ(eagl->getFrame().origin.y, 0);
    delegate.log.clear();
    low->touchDownAction(nullptr, CCControlEventTouchUpInside);
    EXPECT_EQ(delegate.log, (Log{"high end", "high return", "low begin"}));
    EXPECT_TRUE(eagl->isKeyboardShown());
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FLOAT_EQ(eagl->getFrame().origin.y, -34);
    low->getEditBoxImpl()->closeKeyboard();
    EXPECT_FLOAT_EQ(eagl->getFrame().origin.y, 0);
}

TEST_F(EditBoxTest, NoCallReachesABoxDestroyedWhileEditing)
{
    CCEditBox* box = CCEditBox::create(CCSize(100, 30), background());
    box->retain();
    box->setDelegate(&delegate);
    frame();
    box->touchDownAction(nullptr, CCControlEventTouchUpInside);
    type("a");
    ASSERT_TRUE(eagl->isKeyboardShown());
    box->release();

    type("b");
    sdlinput::backspace();
    sdlinput::enter();
    pump();
    tap(80, 60);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(delegate.log, (Log{"begin", "changed a"}));
    EXPECT_FALSE(eagl->isKeyboardShown());
    EXPECT_FLOAT_EQ(eagl->getFrame().origin.y, 0);
}

}  // namespace
