#include <gtest/gtest.h>

#include <string>

#include "game/framework/net/StageTestSupport.h"
#include "framework/net/MIConnectingLayer.h"
#include "framework/ui/MIBlockLayer.h"
#include "framework/ui/MIPopupLayer.h"

namespace {

// A popup that logs the touches it claims and whether it was asked to come back.
class TestPopup : public MIPopupLayer
{
public:
    TestPopup(StageLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    static TestPopup* create(StageLog& log, const std::string& name)
    {
        auto* popup = new TestPopup(log, name);
        popup->autorelease();
        return popup;
    }
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override
    {
        m_log.push_back(m_name + " touched");
        return m_claims && MIPopupLayer::ccTouchBegan(touch, event);
    }
    void ccTouchesBegan(CCSet*, CCEvent*) override { m_log.push_back(m_name + " heard of a touch"); }
    void setClaims(bool claims) { m_claims = claims; }
    void playShowAnimation(bool returning) override
    {
        if (returning) m_log.push_back(m_name + " returns");
    }

private:
    StageLog& m_log;
    std::string m_name;
    bool m_claims = true;
};

// Content of the screen that takes touches at priority 0.
class TouchedLayer : public CCLayer
{
public:
    explicit TouchedLayer(StageLog& log) : m_log(log) {}
    bool ccTouchBegan(CCTouch*, CCEvent*) override
    {
        m_log.push_back("screen touched");
        return true;
    }

private:
    StageLog& m_log;
};

// -1 when it is not a child.
int indexIn(CCNode* parent, CCNode* child)
{
    return parent->getChildren()->containsObject(child) ? static_cast<int>(parent->getChildren()->indexOfObject(child))
                                                         : -1;
}

class MIPopupLayerTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        screen = new TouchedLayer(log);
        screen->init();
        screen->setTouchMode(kCCTouchesOneByOne);
        screen->setTouchEnabled(true);
        mainLayer->addChild(screen);
        screen->release();
    }

    TouchedLayer* screen = nullptr;
};

TEST_F(MIPopupLayerTest, PopupsStackAboveTheScreenWithTheirDimLayersBehind)
{
    TestPopup* first = TestPopup::create(log, "first");
    mainLayer->showPopup(first);
    EXPECT_EQ(first->getParent(), mainLayer);
    EXPECT_EQ(first->getZOrder(), 10);
    EXPECT_EQ(first->getTouchPriority(), -10);
    ASSERT_NE(first->getDimLayer(), nullptr);
    EXPECT_EQ(first->getDimLayer()->getZOrder(), 10);
    EXPECT_EQ(first->getDimLayer()->getOpacity(), 192);
    EXPECT_LT(indexIn(mainLayer, first->getDimLayer()), indexIn(mainLayer, first));
    EXPECT_TRUE(first->getContentSize().equals(mainLayer->getContentSize()));

    TestPopup* second = TestPopup::create(log, "second");
    first->showChildPopup(second, 0);
    EXPECT_EQ(second->getZOrder(), 20);
    EXPECT_EQ(second->getTouchPriority(), -20);
    EXPECT_EQ(second->getDimLayer()->getZOrder(), 20);
    EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 20);

    // The newest popup takes every touch; nothing below sees it.
    tap(400, 300);
    EXPECT_EQ(log, StageLog{"second touched"});

    CCLayerColor* secondDim = second->getDimLayer();
    second->removeFromParentAndCleanup(true);
    EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 10);
    EXPECT_EQ(indexIn(mainLayer, secondDim), -1);
    log.clear();
    tap(400, 300);
    EXPECT_EQ(log, StageLog{"first touched"});

    first->removeFromParentAndCleanup(true);
    log.clear();
    tap(400, 300);
    EXPECT_EQ(log, StageLog{"screen touched"});
    EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 0);
    EXPECT_EQ(mainLayer->getChildren()->count(), 1u);
}

// Registered twice: targeted and swallowing at its own priority, and as the layer's standard
// delegate, which hears of every touch that no targeted delegate took.
TEST_F(MIPopupLayerTest, APopupIsAlsoTheLayersStandardDelegate)
{
    TestPopup* popup = TestPopup::create(log, "popup");
    popup->setClaims(false);
    mainLayer->showPopup(popup);
    screen->setTouchEnabled(false);
    tap(400, 300);
    EXPECT_EQ(log, (StageLog{"popup touched", "popup heard of a touch"}));
    popup->removeFromParentAndCleanup(true);
    log.clear();
    tap(400, 300);
    EXPECT_TRUE(log.empty());
}

TEST_F(MIPopupLayerTest, AnUndimmedPopupAddsNoDimLayer)
{
    TestPopup* popup = TestPopup::create(log, "popup");
    popup->setDimmed(false);
    mainLayer->showPopup(popup);
    EXPECT_EQ(popup->getDimLayer(), nullptr);
    EXPECT_EQ(mainLayer->getChildren()->count(), 2u);
    popup->removeFromParentAndCleanup(true);
    EXPECT_EQ(mainLayer->getChildren()->count(), 1u);
}

TEST_F(MIPopupLayerTest, PendingAndParentPopupsTakeOverWhenOneLeaves)
{
    TestPopup* first = TestPopup::create(log, "first");
    mainLayer->showPopup(first);
    TestPopup* help = TestPopup::create(log, "help");
    // The base close does nothing: the caller opens the pending popup.
    first->showChildPopup(help, 2);
    EXPECT_EQ(first->getPendingPopup(), help);
    EXPECT_EQ(help->getParentPopup(), first);
    first->showPendingPopup(0);
    EXPECT_EQ(first->getPendingPopup(), nullptr);
    EXPECT_EQ(help->getParent(), mainLayer);
    EXPECT_EQ(help->getZOrder(), 20);
    help->removeFromParentAndCleanup(true);
    EXPECT_EQ(log, StageLog{"first returns"});
}

// A screen's init resets the counter while the old screen's popups are still up; their leaving
// must not take it below 0, which would put the next popups under the screen.
TEST_F(MIPopupLayerTest, TheCounterNeverGoesBelowZero)
{
    TestPopup* old = TestPopup::create(log, "old");
    mainLayer->showPopup(old);
    old->retain();
    // Content above the popup must leave the stage with the screen too, although the popup's
    // leaving takes its dim layer away.
    auto* above = new TouchedLayer(log);
    above->init();
    mainLayer->addChild(above, 15);
    above->release();
    above->retain();
    tick();
    ASSERT_TRUE(above->isRunning());
    StageLog nextLog;
    TestMainLayer* next = TestMainLayer::create(nextLog);
    EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 0);
    director->replaceScene(MIMainLayer::createSceneWithLayer(next));
    tick();
    tick();
    EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), next);
    EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 0);
    EXPECT_FALSE(above->isRunning());
    EXPECT_FALSE(old->isRunning());
    old->release();
    above->release();
    TestPopup* fresh = TestPopup::create(log, "fresh");
    next->showPopup(fresh);
    EXPECT_EQ(fresh->getZOrder(), 10);
    mainLayer = next;
}

TEST_F(MIPopupLayerTest, TheBlockLayerSwallowsTouchesExceptOnAllowedNodes)
{
    MIBlockLayer* block = mainLayer->showBlockLayer();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getDimLayer(), nullptr);
    tap(10, 10);
    tap(400, 300);
    EXPECT_TRUE(log.empty());

    // The left half of the screen lets touches through to the screen below.
    auto* allowed = new CCNode();
    allowed->setContentSize(CCSize(240, 320));
    mainLayer->addChild(allowed);
    allowed->release();
    block->getAllowedNodes()->addObject(allowed);
    tap(10, 10);
    tap(400, 300);
    EXPECT_EQ(log, StageLog{"screen touched"});

    block->getAllowedNodes()->removeAllObjects();
    block->setPassAll(true);
    log.clear();
    tap(400, 300);
    EXPECT_EQ(log, StageLog{"screen touched"});

    // A second one replaces the first; removing forgets it.
    MIBlockLayer* again = mainLayer->showBlockLayer();
    EXPECT_NE(again, block);
    EXPECT_EQ(mainLayer->getBlockLayer(), again);
    mainLayer->removeBlockLayer();
    EXPECT_EQ(mainLayer->getBlockLayer(), nullptr);
    EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 0);
    log.clear();
    tap(400, 300);
    EXPECT_EQ(log, StageLog{"screen touched"});
}

// The current main layer outlives its stage but not itself: with none, nothing is shown.
TEST_F(MIPopupLayerTest, ADestroyedMainLayerIsForgottenAndNothingIsShownWithoutOne)
{
    StageLog otherLog;
    auto* other = new TestMainLayer(otherLog);
    other->init();
    mainLayer->addChild(other);
    EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), other);
    other->removeFromParentAndCleanup(true);
    EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), other);
    other->release();
    // Its timer lets go of it when the frame's pool drains.
    tick();
    EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), nullptr);

    testing::internal::CaptureStdout();
    TestPopup* popup = TestPopup::create(log, "popup");
    EXPECT_FALSE(popup->show(0));
    EXPECT_EQ(MIBlockLayer::create(false), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no main layer"), std::string::npos) << out;
    EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 0);
    EXPECT_EQ(popup->getParent(), nullptr);
}

}  // namespace
