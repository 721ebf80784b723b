/*
 * Shows message boxes through the facade and follows each answer back to the main layer. The test
 * box supplies the buttons and the closing animation, while its base turns a press into a click
 * sound, a close and finally a reported result. Box, facade, user data and result catcher all
 * write to one shared log, so comparing it checks the order of events as well as their number.
 * Time moves only with ticks, so the close has to be run out before an answer can be expected.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/MIMessageLayer.h"
#include "framework/ui/MINode.h"
#include "game/framework/net/StageTestSupport.h"
#include "game/framework/ui/MessageTestSupport.h"

namespace {

// User data that says when it goes.
class LoggedData : public CCString
{
public:
    LoggedData(StageLog& log, const char* text) : CCString(text), m_log(log) {}
    ~LoggedData() override { m_log.push_back("data gone"); }

private:
    StageLog& m_log;
};

// Buttons of 80 x 40 points on the line y 100: OK at x 140 and cancel at x 340 in mode 1, OK at
// x 240 in mode 0. Closing shrinks it away in 0.3 s, then it reports and leaves.
class TestMessageLayer : public MIMessageLayer
{
public:
    explicit TestMessageLayer(StageLog& log) : m_log(log) {}

    bool buildContent(CCArray* buttons, const char* text, int mode, int /*extra*/, CCObject* /*userData*/,
                      int /*tag*/) override
    {
        // The buttons get no tags or callbacks here. The base gives them 1001 and 1002 in the
        // order they are added, so OK has to come first.
        m_log.push_back(std::string("box ") + text);
        const int count = mode == 1 ? 2 : 1;
        for (int i = 0; i < count; ++i) {
            CCMenuItem* item = CCMenuItem::create();
            item->setContentSize(CCSize(80, 40));
            item->setPosition(CCPoint(mode == 1 ? 140.0f + 200.0f * i : 240.0f, 100));
            buttons->addObject(item);
        }
        setClickSound("common_button_click.mp3");
        return true;
    }
    void close(int mode) override
    {
        m_log.push_back("close " + std::to_string(mode));
        // The answer waits for the end of the animation; calling finish directly would report
        // while the box is still on screen.
        runAction(CCSequence::create(CCScaleTo::create(0.3f, 0.01f),
                                     CCCallFunc::create(this, callfunc_selector(TestMessageLayer::finish)),
                                     nullptr));
    }
    void finish()
    {
        // Reports first, because removal can release the last reference to the box and the result
        // is read from it.
        reportResult();
        removeFromParentAndCleanup(true);
    }

private:
    StageLog& m_log;
};

// The game's facade with the test box, logging the effects it plays.
class MessageMI : public BrennmarMI
{
public:
    explicit MessageMI(StageLog& log) : m_log(log) {}
    MIMessageLayer* createMessageLayer() override { return new TestMessageLayer(m_log); }
    int playEffect(const char* file, bool loop) override
    {
        m_log.push_back(std::string("effect ") + file + (loop ? " looped" : ""));
        return 1;
    }

private:
    StageLog& m_log;
};

// The children array is null until a first child is added, hence the check in the loop. Null is
// also the answer when no box is showing.
MIMessageLayer* shownBox(CCNode* mainLayer)
{
    CCArray* children = mainLayer->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* box = dynamic_cast<MIMessageLayer*>(children->objectAtIndex(i))) return box;
    }
    return nullptr;
}

class MIMessageLayerTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        MI::purgeSharedMI();
        // The facade has to be in place before a box is shown, as it decides which class of box is
        // created.
        MI::setSharedMI(new MessageMI(log));
        auto* catcher = new ResultCatcher(log);
        mainLayer->addChild(catcher);
        // The main layer now holds the only reference, so the catcher goes when the layer does.
        catcher->release();
    }

    // A tap at a point of the screen (y up).
    void tapAt(float x, float y) { tap(x, kHeight - y); }

    void runFor(double seconds)
    {
        for (double t = 0; t < seconds; t += 1.0 / 60) tick();
    }
};

TEST_F(MIMessageLayerTest, ThePressedButtonReachesTheMainLayerAfterTheClose)
{
    struct Case
    {
        const char* name;
        int mode;
        float x;
        const char* result;
    };
    const Case cases[] = {
        {"one button", 0, 240, "result 1001 77 data"},
        {"OK of two", 1, 140, "result 1001 77 data"},
        {"cancel of two", 1, 340, "result 1002 77 data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        MI::sharedMI()->showMessageBox("question", c.mode, 0, CCString::create("data"), 77);
        MIMessageLayer* box = shownBox(mainLayer);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getTag(), 77);
        EXPECT_EQ(box->getZOrder(), 10);
        EXPECT_EQ(box->getMode(), c.mode);
        CCArray* buttons = box->getMenu()->getChildren();
        ASSERT_EQ(buttons->count(), c.mode == 1 ? 2u : 1u);
        EXPECT_EQ(static_cast<CCNode*>(buttons->objectAtIndex(0))->getTag(), 1001);
        if (c.mode == 1) {
            EXPECT_EQ(static_cast<CCNode*>(buttons->objectAtIndex(1))->getTag(), 1002);
        }

        // A touch beside the buttons is swallowed by the box.
        tapAt(240, 250);
        tapAt(c.x, 100);
        // A single effect and a single close: the touch beside the buttons left no trace in the
        // log.
        EXPECT_EQ(log, (StageLog{"box question", "effect common_button_click.mp3", "close 0"}));
        // After 0.2 s the 0.3 s animation is still running and nothing is reported. The next 0.2 s
        // take it past the end.
        runFor(0.2);
        EXPECT_EQ(log.size(), 3u);
        runFor(0.2);
        EXPECT_EQ(log.back(), c.result);
        EXPECT_EQ(shownBox(mainLayer), nullptr);
        EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 0);
    }
}

TEST_F(MIMessageLayerTest, TheBoxKeepsTheUserDataAndAnswersOnce)
{
    // Nothing but the box holds the data once the frame is over.
    auto* data = new LoggedData(log, "account");
    data->autorelease();
    MI::sharedMI()->showMessageBox("remove?", 1, 0, data, 5);
    // Lets frames pass so that the autoreleased reference is dropped and only the box's own
    // remains.
    runFor(0.5);
    log.clear();

    // A second press while it shrinks away changes nothing.
    tapAt(140, 100);
    tapAt(340, 100);
    runFor(0.5);
    // The cancel press adds no sound, no close and no second result. The data goes after the
    // result, so the receiver can still read it.
    EXPECT_EQ(log,
              (StageLog{"effect common_button_click.mp3", "close 0", "result 1001 5 account", "data gone"}));
}

TEST_F(MIMessageLayerTest, ABoxClosedWithoutAPressAnswersCancel)
{
    MI::sharedMI()->showMessageBox("wait", 0, 0, nullptr, 9);
    MIMessageLayer* box = shownBox(mainLayer);
    ASSERT_NE(box, nullptr);
    // Cancel is the answer until a button is pressed, even in this box, which has only an OK
    // button.
    EXPECT_EQ(box->getClickedTag(), 1002);
    box->close(0);
    runFor(0.5);
    // The dash is what the catcher logs when there is no user data.
    EXPECT_EQ(log.back(), "result 1002 9 -");
}

TEST_F(MIMessageLayerTest, ABoxWhoseMainLayerIsGoneDropsItsAnswer)
{
    // The test keeps its own reference, so the box outlives the scene it is shown in and can still
    // be asked to report.
    auto* box = new TestMessageLayer(log);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(box->show("late", 0, 0, nullptr, 3));
    director->replaceScene(CCScene::create());
    tick();
    tick();
    // The layer went with its scene, so the fixture must not keep pointing at it.
    mainLayer = nullptr;
    box->reportResult();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), nullptr);
    // Only the line from building the box: with no current main layer the report reaches nobody.
    EXPECT_EQ(log, StageLog{"box late"});
    box->release();
}

}  // namespace
