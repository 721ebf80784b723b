/*
 * Checks how layers register for touch, accelerometer and keypad input, and how colour layers turn
 * size, colour and opacity into the corners of their quad. The input tests run a live scene, send
 * taps through the view and compare the order of callbacks in a log, which shows who was asked,
 * who claimed the touch and who never saw it. The colour tests read the vertex arrays directly and
 * need a GL context. Both fixtures work on the shared director, so each ends it and drains the
 * pool before the next test starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine.h"
#include "support/DirectorFixture.h"
#include "support/GLTestContext.h"

namespace {

using Log = std::vector<std::string>;

// Logs "name.handler" for every input callback; claims single touches when told to.
class RecordingLayer : public CCLayer
{
public:
    RecordingLayer(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}

    // The layer comes back autoreleased: it survives the next drain of the pool only if a parent
    // or an explicit retain() holds it.
    static RecordingLayer* create(Log& log, const std::string& name)
    {
        auto* layer = new RecordingLayer(log, name);
        layer->init();
        layer->autorelease();
        return layer;
    }

    bool ccTouchBegan(CCTouch*, CCEvent*) override
    {
        add("began");
        // The hook runs in the middle of a dispatch pass and before the claim is read, so a test
        // can change the layer at that moment.
        if (onBegan) onBegan();
        return claims;
    }
    void ccTouchMoved(CCTouch*, CCEvent*) override { add("moved"); }
    void ccTouchEnded(CCTouch*, CCEvent*) override { add("ended"); }
    void ccTouchesBegan(CCSet*, CCEvent*) override { add("touchesBegan"); }
    void ccTouchesEnded(CCSet*, CCEvent*) override { add("touchesEnded"); }
    void didAccelerate(CCAcceleration* a) override
    {
        // Scaling by ten and cutting to an integer keeps the log free of float formatting: 0.5 is
        // logged as 5.
        add("accelerate " + std::to_string(static_cast<int>(a->x * 10)));
    }

    // A layer that returns false from ccTouchBegan gets no further events of that touch, which is
    // how the tests let it through to the next layer.
    bool claims = true;
    std::function<void()> onBegan;

private:
    void add(const std::string& what) { m_log.push_back(m_name + "." + what); }

    Log& m_log;
    std::string m_name;
};

// A director with a 480 x 320 view and a running scene; touches enter through the view.
class LayerTest : public testing::Test
{
protected:
    // The view comes first because the scene and its layers take their size from the director's
    // window. runWithScene() only queues the scene; the pass through mainLoop() makes it the
    // running one, and layers register for input only in a running scene.
    void SetUp() override
    {
        director = CCDirector::sharedDirector();
        view = new SizedView(480, 320);
        director->setOpenGLView(view);
        scene = CCScene::create();
        director->runWithScene(scene);
        director->mainLoop();
        ASSERT_TRUE(scene->isRunning());
    }

    // The scene leaves (its layers unregister) while the log is still there.
    void TearDown() override
    {
        endSharedDirector();
        CCPoolManager::sharedPoolManager()->pop();
        // The view was created with new and is deleted last, after the director that used it has
        // ended.
        delete view;
    }

    // Presses and lifts one finger at the same point. Both calls carry the same id, since that is
    // what ties the end to its beginning.
    void tap(int finger = 1)
    {
        const int64_t ids[] = {finger};
        const float xs[] = {10};
        const float ys[] = {20};
        view->handleTouchesBegin(1, ids, xs, ys);
        view->handleTouchesEnd(1, ids, xs, ys);
    }

    CCDirector* director = nullptr;
    SizedView* view = nullptr;
    CCScene* scene = nullptr;
    Log log;
};

// Gives the one object registered for accelerometer input, or null when there is none.
CCAccelerometerDelegate* accelerometerDelegate()
{
    return AccelerometerDispatcher::sharedAccelerometerDispather()->getDelegate();
}

TEST_F(LayerTest, NewLayerFillsTheWindowFromTheParentsOrigin)
{
    CCLayer* layer = CCLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getContentSize().equals(CCSize(480, 320)));
    EXPECT_TRUE(layer->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // The anchor lies in the middle, at half of 480 x 320. Because the layer ignores it for
    // positioning, the bounding box still starts at (0, 0) and not at (-240, -160).
    EXPECT_TRUE(layer->getAnchorPointInPoints().equals(CCPoint(240, 160)));
    EXPECT_TRUE(layer->boundingBox().origin.equals(CCPoint(0, 0)));
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->isAccelerometerEnabled());
    EXPECT_FALSE(layer->isKeypadEnabled());
}

TEST_F(LayerTest, DefaultModeReceivesTouchSetsAndModeOneClaimsAndSwallows)
{
    RecordingLayer* sets = RecordingLayer::create(log, "sets");
    sets->setTouchEnabled(true);
    RecordingLayer* single = RecordingLayer::create(log, "single");
    single->setTouchMode(kCCTouchesOneByOne);
    // Lower priorities are asked first, so this layer comes before the one left at its default,
    // whatever the order in which they join the scene.
    single->setTouchPriority(-10);
    single->setTouchEnabled(true);
    RecordingLayer* later = RecordingLayer::create(log, "later");
    later->setTouchMode(kCCTouchesOneByOne);
    later->setTouchEnabled(true);
    scene->addChild(sets);
    scene->addChild(single);
    scene->addChild(later);

    tap();
    // The single-touch layer at -10 claims the touch and hides it from everyone after it.
    EXPECT_EQ(log, (Log{"single.began", "single.ended"}));

    log.clear();
    single->claims = false;
    tap();
    // Once the first layer declines, it gets no end event; the next one claims the touch, and the
    // layer that takes touch sets still sees nothing.
    EXPECT_EQ(log, (Log{"single.began", "later.began", "later.ended"}));

    log.clear();
    later->claims = false;
    tap();
    // Only when no single-touch layer claims the touch does it reach the layer in the default
    // mode, although that layer was added to the scene first.
    EXPECT_EQ(log, (Log{"single.began", "later.began", "sets.touchesBegan", "sets.touchesEnded"}));
}

TEST_F(LayerTest, RegistrationsLastExactlyWhileTheLayerRuns)
{
    RecordingLayer* layer = RecordingLayer::create(log, "layer");
    // This reference belongs to the test. The pass through mainLoop() below drains the pool, so a
    // count of 1 afterwards proves that the three switches registered nothing that holds the
    // layer.
    layer->retain();
    layer->setTouchMode(kCCTouchesOneByOne);
    layer->setTouchEnabled(true);
    layer->setAccelerometerEnabled(true);
    layer->setKeypadEnabled(true);
    director->mainLoop();
    ASSERT_EQ(layer->retainCount(), 1u);

    // Switched on while not running: only recorded.
    tap();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(accelerometerDelegate(), nullptr);

    scene->addChild(layer);
    tap();
    EXPECT_EQ(log, (Log{"layer.began", "layer.ended"}));
    EXPECT_EQ(accelerometerDelegate(), static_cast<CCAccelerometerDelegate*>(layer));
    // The dispatcher turns the device axes before it passes the reading on: a y of -0.5 arrives as
    // an x of 0.5, which the layer logs as 5.
    AccelerometerDispatcher::sharedAccelerometerDispather()->accelerometer(0, -0.5, 0, 1);
    EXPECT_EQ(log.back(), "layer.accelerate 5");

    // Leaving the scene drops every registration, so nothing else keeps the layer alive.
    layer->removeFromParent();
    log.clear();
    tap();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(accelerometerDelegate(), nullptr);
    // The pool is drained before counting, so that references waiting in it do not hide whether a
    // registration still holds the layer.
    director->mainLoop();
    EXPECT_EQ(layer->retainCount(), 1u);
    layer->release();
}

TEST_F(LayerTest, SwitchesTakeEffectAtOnceWhileRunning)
{
    RecordingLayer* layer = RecordingLayer::create(log, "layer");
    scene->addChild(layer);

    layer->setTouchEnabled(true);
    tap();
    EXPECT_EQ(log, (Log{"layer.touchesBegan", "layer.touchesEnded"}));
    layer->setTouchEnabled(false);
    log.clear();
    tap();
    EXPECT_TRUE(log.empty());

    // The keypad dispatcher's handler holds the layer while it is registered.
    director->mainLoop();
    // Taken as a baseline because the scene holds the layer as well; only the difference made by
    // the keypad matters.
    const unsigned int held = layer->retainCount();
    layer->setKeypadEnabled(true);
    EXPECT_EQ(layer->retainCount(), held + 1);
    // Switching on what is already on must not register a second handler.
    layer->setKeypadEnabled(true);
    EXPECT_EQ(layer->retainCount(), held + 1);
    layer->setKeypadEnabled(false);
    // The handler's hold may end only when the pool is drained, so the count is compared after
    // another pass of the loop.
    director->mainLoop();
    EXPECT_EQ(layer->retainCount(), held);

    layer->setAccelerometerEnabled(true);
    EXPECT_EQ(accelerometerDelegate(), static_cast<CCAccelerometerDelegate*>(layer));
    layer->setAccelerometerEnabled(false);
    EXPECT_EQ(accelerometerDelegate(), nullptr);
}

TEST_F(LayerTest, NewPriorityOfARunningLayerReordersIt)
{
    RecordingLayer* first = RecordingLayer::create(log, "first");
    RecordingLayer* second = RecordingLayer::create(log, "second");
    for (RecordingLayer* layer : {first, second}) {
        layer->setTouchMode(kCCTouchesOneByOne);
        layer->setTouchEnabled(true);
        scene->addChild(layer);
    }
    // Both layers started with the same priority and are already registered, so the order can
    // change only if the setter renews the registration. At -5 the first layer is asked before the
    // second, and at 5 after it.
    first->setTouchPriority(-5);
    tap();
    EXPECT_EQ(log, (Log{"first.began", "first.ended"}));

    log.clear();
    first->setTouchPriority(5);
    tap();
    EXPECT_EQ(log, (Log{"second.began", "second.ended"}));
}

TEST_F(LayerTest, PriorityChangedInsideATouchCallbackKeepsTheOldRegistration)
{
    RecordingLayer* front = RecordingLayer::create(log, "front");
    RecordingLayer* back = RecordingLayer::create(log, "back");
    front->setTouchMode(kCCTouchesOneByOne);
    front->setTouchPriority(-10);
    back->setTouchMode(kCCTouchesOneByOne);
    for (RecordingLayer* layer : {front, back}) {
        layer->setTouchEnabled(true);
        scene->addChild(layer);
    }

    // Removal and re-addition are queued during the pass, and the addition cancels the removal.
    front->onBegan = [front] { front->setTouchPriority(10); };
    tap();
    // The layer reports the new value even though its place in the dispatcher has not changed.
    EXPECT_EQ(front->getTouchPriority(), 10);
    log.clear();
    // Without the hook, the second tap only observes the order. By its stored priority of 10 the
    // front layer would come after the back one, but it is still asked first, as registered at
    // -10.
    front->onBegan = nullptr;
    tap();
    EXPECT_EQ(log, (Log{"front.began", "front.ended"}));

    // Outside a pass the same change does reorder.
    front->setTouchPriority(11);
    log.clear();
    tap();
    EXPECT_EQ(log, (Log{"back.began", "back.ended"}));
}

TEST_F(LayerTest, ChildrenOfEqualPriorityAreAskedBeforeTheirParent)
{
    RecordingLayer* parent = RecordingLayer::create(log, "parent");
    RecordingLayer* child = RecordingLayer::create(log, "child");
    for (RecordingLayer* layer : {parent, child}) {
        layer->setTouchMode(kCCTouchesOneByOne);
        layer->setTouchEnabled(true);
        // Neither layer claims the touch, so both are asked and the log shows their order.
        layer->claims = false;
    }
    // The child is attached before the parent joins the scene, so both register while the parent
    // enters.
    parent->addChild(child);
    scene->addChild(parent);
    tap();
    EXPECT_EQ(log, (Log{"child.began", "parent.began"}));
}

// Exposes what a colour layer hands to GL.
class InspectedColorLayer : public CCLayerColor
{
public:
    static InspectedColorLayer* create(const ccColor4B& color, GLfloat w, GLfloat h)
    {
        auto* layer = new InspectedColorLayer();
        layer->initWithColor(color, w, h);
        layer->autorelease();
        return layer;
    }

    // Points into the layer's own array of four corners, so it is valid only while the layer lives
    // and shows later changes of size.
    const ccVertex2F* corners() const { return m_pSquareVertices; }
    const ccColor4F& cornerColor(int i) const { return m_pSquareColors[i]; }
};

void expectCorners(const InspectedColorLayer* layer, float w, float h)
{
    const ccVertex2F* c = layer->corners();
    // The corners follow the order of a triangle strip: the two at the bottom from left to right,
    // then the two at the top.
    const float expected[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c[i].x, expected[i][0]) << "corner " << i;
        EXPECT_EQ(c[i].y, expected[i][1]) << "corner " << i;
    }
}

// Expects one colour on all four corners, with channels from 0 to 1 and not from 0 to 255.
void expectCornerColors(const InspectedColorLayer* layer, float r, float g, float b, float a)
{
    for (int i = 0; i < 4; ++i) {
        const ccColor4F& c = layer->cornerColor(i);
        EXPECT_FLOAT_EQ(c.r, r) << "corner " << i;
        EXPECT_FLOAT_EQ(c.g, g) << "corner " << i;
        EXPECT_FLOAT_EQ(c.b, b) << "corner " << i;
        EXPECT_FLOAT_EQ(c.a, a) << "corner " << i;
    }
}

// Colour layers compile their shader, which needs a GL context.
class ColorLayerTest : public GLTest
{
protected:
    // The GL context has to exist before a layer is created, so the base class goes first.
    // TearDown runs the other way round: the director and the pooled layers go while the context
    // is still there for releasing their GL objects.
    void SetUp() override
    {
        GLTest::SetUp();
        CCDirector::sharedDirector()->setOpenGLView(&view);
    }
    void TearDown() override
    {
        endSharedDirector();
        CCPoolManager::sharedPoolManager()->pop();
        GLTest::TearDown();
    }

    // A member handed over by address, so it lives until the fixture is destroyed and is not
    // deleted by hand as in LayerTest.
    SizedView view{480, 320};
};

TEST_F(ColorLayerTest, CornersFollowTheSizeAndColoursTheColourAndOpacity)
{
    // The bytes are divided by 255, so 51 becomes 0.2 and 128 about 0.502.
    InspectedColorLayer* layer = InspectedColorLayer::create(ccColor4B{255, 0, 51, 128}, 100, 50);
    expectCorners(layer, 100, 50);
    expectCornerColors(layer, 1, 0, 0.2f, 128 / 255.0f);
    EXPECT_EQ(layer->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(layer->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(layer->getShaderProgram(),
              CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));

    layer->setContentSize(CCSize(30, 40));
    expectCorners(layer, 30, 40);
    // Only the alpha of the corners follows the opacity; the colour channels are not multiplied by
    // it.
    layer->setOpacity(64);
    expectCornerColors(layer, 1, 0, 0.2f, 64 / 255.0f);
    layer->setColor(ccColor3B{0, 255, 0});
    expectCornerColors(layer, 0, 1, 0, 64 / 255.0f);

    // Without a size the layer covers the window; init makes it transparent black.
    CCLayerColor* full = CCLayerColor::create(ccColor4B{1, 2, 3, 4});
    EXPECT_TRUE(full->getContentSize().equals(CCSize(480, 320)));
    // Created with new and never autoreleased, so the test releases it itself.
    CCLayerColor* plain = new CCLayerColor();
    ASSERT_TRUE(plain->init());
    EXPECT_EQ(plain->getOpacity(), 0);
    EXPECT_TRUE(plain->getContentSize().equals(CCSize(480, 320)));
    plain->release();
}

TEST_F(ColorLayerTest, CascadeFromAParentChangesDisplayedValuesButNotTheQuadUntilUpdated)
{
    auto* outer = new CCLayerRGBA();
    ASSERT_TRUE(outer->init());
    // Opacity and colour reach the children only while the parent's cascade switches are on.
    outer->setCascadeOpacityEnabled(true);
    outer->setCascadeColorEnabled(true);
    InspectedColorLayer* inner = InspectedColorLayer::create(ccColor4B{200, 100, 50, 200}, 10, 10);
    outer->addChild(inner);

    outer->setOpacity(127);
    outer->setColor(ccColor3B{255, 127, 0});
    EXPECT_EQ(inner->getDisplayedOpacity(), 99);  // 200 * 127 / 255, truncated
    // The colour is scaled per channel and cut to an integer: green is 100 * 127 / 255 = 49.8, so
    // 49; blue is multiplied by 0; red is multiplied by 255 / 255 and stays 200.
    EXPECT_EQ(inner->getDisplayedColor().g, 49);
    EXPECT_EQ(inner->getDisplayedColor().b, 0);
    EXPECT_EQ(inner->getOpacity(), 200);
    // The corners still hold the layer's own values here, because the cascade changed the
    // displayed values only.
    expectCornerColors(inner, 200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 200 / 255.0f);

    // Copies the displayed colour and opacity into the four corners; after a change that came from
    // the parent, the quad is out of date until this runs.
    inner->updateColor();
    expectCornerColors(inner, 200 / 255.0f, 49 / 255.0f, 0, 99 / 255.0f);

    // A cascading child recomputes against its cascading parent when its own value changes.
    inner->setCascadeOpacityEnabled(true);
    inner->setOpacity(100);
    // 100 * 127 / 255 is 49.8, cut to 49. Unlike the cascade from the parent, the layer's own
    // setter also refreshes the corners, as the next check shows.
    EXPECT_EQ(inner->getDisplayedOpacity(), 49);
    expectCornerColors(inner, 200 / 255.0f, 49 / 255.0f, 0, 49 / 255.0f);
    outer->release();
}

}  // namespace
