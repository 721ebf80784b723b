/*
 * Runs event walks and refreshes over small trees of MINode, MILayer and plain engine nodes, and
 * compares the order in which nodes were reached with an expected list. Recorder wraps either base
 * class and writes its name to a log shared by the tree before handing on to the base, so parents
 * appear ahead of their children. offer() starts one of five walks on a root, so one test body can
 * loop over them. Further tests check how opacity spreads, and read pixels from a drawn stage to
 * see what clipping cut away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine.h"
#include "framework/MIResource.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/MILayer.h"
#include "framework/ui/MINode.h"
#include "game/framework/net/StageTestSupport.h"

namespace {

using Log = std::vector<std::string>;

enum class Walk { kMessage, kReply, kPush, kSocketEvent, kProgress };

const Walk kWalks[] = {Walk::kMessage, Walk::kReply, Walk::kPush, Walk::kSocketEvent, Walk::kProgress};

const char* walkName(Walk walk)
{
    switch (walk) {
    case Walk::kMessage:
        return "message";
    case Walk::kReply:
        return "reply";
    case Walk::kPush:
        return "push";
    case Walk::kSocketEvent:
        return "socket event";
    case Walk::kProgress:
        return "progress";
    }
    return "";
}

// Logs its name for every result and refresh offered to it; consumes results when told to;
// runs an extra step (removing nodes) when asked.
template <typename Base>
class Recorder : public Base
{
public:
    Recorder(Log& log, std::string name, bool consumes = false) : m_log(log), m_name(std::move(name)), m_consumes(consumes)
    {
        // The qualified call runs the init of the wrapped class during construction, so create()
        // has no separate init step.
        Base::init();
    }

    static Recorder* create(Log& log, const std::string& name, bool consumes = false)
    {
        // The node comes back autoreleased: a caller must add it to a parent or retain it before
        // the pool drains.
        auto* node = new Recorder(log, name, consumes);
        node->autorelease();
        return node;
    }

    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override
    {
        // The name is logged first, and a consuming recorder short-circuits here, so its own
        // children are not offered the event. The other handlers below follow the same pattern.
        return note() || Base::handleMessageResult(buttonTag, messageTag, userData);
    }
    bool handleNetworkResult(MIProtocol* protocol) override { return note() || Base::handleNetworkResult(protocol); }
    bool handleNotify(MIProtocol* push) override { return note() || Base::handleNotify(push); }
    bool handleSocketEvent(int type, CCObject* object) override
    {
        return note() || Base::handleSocketEvent(type, object);
    }
    bool handleDownloadProgress(int bytes) override { return note() || Base::handleDownloadProgress(bytes); }
    void updateByData() override
    {
        // Logged ahead of the base call, which passes the refresh on, so a parent's entry precedes
        // those of its descendants. m_consumes plays no part in refreshes.
        m_log.push_back(m_name + " data");
        Base::updateByData();
    }
    void updateBySecond() override
    {
        m_log.push_back(m_name + " second");
        Base::updateBySecond();
    }

    std::function<void()> onHandle;

private:
    bool note()
    {
        m_log.push_back(m_name);
        // The callback may remove this very node from its parent. m_consumes is read after it
        // returns, so the walk has to keep the node alive until the handler is done.
        if (onHandle) onHandle();
        return m_consumes;
    }

    // Held by reference, so the log must outlive every call that reaches the recorder.
    Log& m_log;
    std::string m_name;
    bool m_consumes;
};

using NodeRecorder = Recorder<MINode>;
using LayerRecorder = Recorder<MILayer>;

// Layers give up their resources when they go, so the registry's lists are there as the facade
// leaves them.
class MINodeTest : public testing::Test
{
protected:
    void SetUp() override { MIResource::initResourceLists(); }
    void TearDown() override { MIResource::freeResourceLists(); }
};

bool offer(CCNode* node, Walk walk)
{
    // The node must implement the handler interfaces, because the cast results are used unchecked.
    // Message results come through an interface of their own; the other four walks share this one.
    // The null arguments suffice because the recorders only pass them on.
    auto* handler = dynamic_cast<MICanHandleNetworkResult*>(node);
    switch (walk) {
    case Walk::kMessage:
        return dynamic_cast<MICanHandleMessageResult*>(node)->handleMessageResult(1001, 7, nullptr);
    case Walk::kReply:
        return handler->handleNetworkResult(nullptr);
    case Walk::kPush:
        return handler->handleNotify(nullptr);
    case Walk::kSocketEvent:
        return handler->handleSocketEvent(1, nullptr);
    case Walk::kProgress:
        return handler->handleDownloadProgress(10);
    }
    return false;
}

CCNodeRGBA* rgbaNode(CCNode* parent)
{
    auto* node = new CCNodeRGBA();
    node->init();
    parent->addChild(node);
    // The parent's reference is now the one that keeps the node alive, so the returned pointer is
    // good for as long as the node stays in the tree.
    node->release();
    return node;
}

TEST_F(MINodeTest, TheFirstChildThatConsumesStopsEveryWalk)
{
    for (Walk walk : kWalks) {
        SCOPED_TRACE(walkName(walk));
        for (bool layer : {false, true}) {
            Log log;
            CCNode* root = layer ? static_cast<CCNode*>(LayerRecorder::create(log, "root"))
                                 : static_cast<CCNode*>(NodeRecorder::create(log, "root"));
            // create() returned an autoreleased node with no parent; this reference pairs with the
            // release at the end of the pass.
            root->retain();
            root->addChild(NodeRecorder::create(log, "a"));
            root->addChild(NodeRecorder::create(log, "b", true));
            root->addChild(NodeRecorder::create(log, "c"));
            EXPECT_TRUE(offer(root, walk));
            // The root is asked before its children, and "c" is missing because "b" consumed the
            // event.
            EXPECT_EQ(log, (Log{"root", "a", "b"}));
            root->removeAllChildren();
            log.clear();
            // With the consuming child gone nothing takes the event, so the result turns false
            // although the root was still asked.
            EXPECT_FALSE(offer(root, walk));
            EXPECT_EQ(log, Log{"root"});
            root->release();
        }
    }
}

TEST_F(MINodeTest, ChildrenAreAskedInZOrderAndNonHandlersAreSkippedWithTheirSubtrees)
{
    for (Walk walk : kWalks) {
        SCOPED_TRACE(walkName(walk));
        Log log;
        auto* root = new MINode();
        auto* plain = new CCNode();
        // Set to consume, so reaching it would show twice: as a log entry and as a true result.
        plain->addChild(NodeRecorder::create(log, "under plain", true));
        root->addChild(plain, 0);
        plain->release();
        LayerRecorder* layer = LayerRecorder::create(log, "layer");
        layer->addChild(NodeRecorder::create(log, "under layer"));
        root->addChild(layer, 0);
        root->addChild(NodeRecorder::create(log, "front"), -1);
        // The walk reads the child array as it stands, and the engine would otherwise sort it when
        // drawing, which does not happen here. Added as plain, layer, front, the children become
        // front (-1), plain, layer; the two at 0 keep their order of adding.
        root->sortAllChildren();
        EXPECT_FALSE(offer(root, walk));
        EXPECT_EQ(log, (Log{"front", "layer", "under layer"}));
        root->release();
    }
}

// A handler may close its own popup, or another node, while the walk runs: every walk goes over
// the children as they were when it started.
TEST_F(MINodeTest, AHandlerRemovingItsOwnNodeAndANeighbourIsSafe)
{
    for (Walk walk : kWalks) {
        SCOPED_TRACE(walkName(walk));
        for (bool layer : {false, true}) {
            Log log;
            CCNode* root = layer ? static_cast<CCNode*>(new MILayer()) : static_cast<CCNode*>(new MINode());
            NodeRecorder* a = NodeRecorder::create(log, "a");
            NodeRecorder* b = NodeRecorder::create(log, "b");
            root->addChild(a);
            root->addChild(b);
            root->addChild(NodeRecorder::create(log, "c"));
            // Draining the pool drops the references left by create(), so the parent holds the
            // nodes alone. Without this the pool would keep removed nodes alive and hide a walk
            // that fails to hold on to them.
            CCPoolManager::sharedPoolManager()->pop();
            a->onHandle = [a, b] {
                // The neighbour goes first, while "a" is still in the tree; the second removal
                // takes away the node whose callback is running.
                b->removeFromParentAndCleanup(true);
                a->removeFromParentAndCleanup(true);
            };
            EXPECT_FALSE(offer(root, walk));
            // "b" is still asked after its removal because it was a child when the walk began.
            // Only "c" remains in the tree afterwards.
            EXPECT_EQ(log, (Log{"a", "b", "c"}));
            EXPECT_EQ(root->getChildren()->count(), 1u);
            root->release();
        }
    }
}

TEST_F(MINodeTest, RefreshesReachEveryImplementingDescendant)
{
    Log log;
    auto* root = new MINode();
    NodeRecorder* inner = NodeRecorder::create(log, "inner");
    // Consuming has no effect on a refresh: the entries for "inner" and below still follow this
    // one.
    root->addChild(NodeRecorder::create(log, "first", true));
    root->addChild(inner);
    LayerRecorder* layer = LayerRecorder::create(log, "layer");
    inner->addChild(layer);
    layer->addChild(NodeRecorder::create(log, "deep"));
    auto* plain = new CCNode();
    plain->addChild(NodeRecorder::create(log, "under plain"));
    root->addChild(plain);
    plain->release();

    root->updateBySecond();
    // Depth first: "inner" is followed by its whole subtree. The recorder under the plain node is
    // absent, since a node that does not implement the refresh ends the descent.
    EXPECT_EQ(log, (Log{"first second", "inner second", "layer second", "deep second"}));
    log.clear();
    root->updateByData();
    EXPECT_EQ(log, (Log{"first data", "inner data", "layer data", "deep data"}));
    root->release();
}

TEST_F(MINodeTest, OpacityGoesOneLevelDownInANodeAndThroughTheVisibleSubtreeInALayer)
{
    {
        auto* root = new MINode();
        CCNodeRGBA* sprite = rgbaNode(root);
        CCNodeRGBA* belowSprite = rgbaNode(sprite);
        auto* inner = new MINode();
        root->addChild(inner);
        inner->release();
        CCNodeRGBA* label = rgbaNode(inner);
        // Passes 128 to the direct children. "inner" is a MINode and so repeats the step for its
        // label, while the sprite is a plain CCNodeRGBA without cascading and leaves its child at
        // 255.
        root->setOpacity(128);
        EXPECT_EQ(root->getOpacity(), 128);
        EXPECT_EQ(sprite->getOpacity(), 128);
        EXPECT_EQ(belowSprite->getOpacity(), 255);
        EXPECT_EQ(inner->getOpacity(), 128);
        EXPECT_EQ(label->getOpacity(), 128);
        EXPECT_FALSE(root->isCascadeOpacityEnabled());
        root->release();
    }
    {
        auto* layer = new MILayer();
        CCNodeRGBA* panel = rgbaNode(layer);
        CCNodeRGBA* onPanel = rgbaNode(panel);
        CCNodeRGBA* hidden = rgbaNode(layer);
        // Must be hidden before the opacity is set: the layer leaves out an invisible child
        // together with everything below it, so both keep 255.
        hidden->setVisible(false);
        CCNodeRGBA* underHidden = rgbaNode(hidden);
        auto* plain = new CCNode();
        layer->addChild(plain);
        plain->release();
        // The parent here has no opacity of its own, yet the layer's walk passes through it and
        // reaches this node.
        CCNodeRGBA* underPlain = rgbaNode(plain);
        layer->setOpacity(0);
        EXPECT_EQ(layer->getOpacity(), 0);
        EXPECT_EQ(panel->getOpacity(), 0);
        EXPECT_EQ(onPanel->getOpacity(), 0);
        EXPECT_EQ(underPlain->getOpacity(), 0);
        EXPECT_EQ(hidden->getOpacity(), 255);
        EXPECT_EQ(underHidden->getOpacity(), 255);
        EXPECT_TRUE(layer->isCascadeOpacityEnabled());
        layer->release();
    }
}

// Draws real frames and checks colours at chosen points. Pixel coordinates count from the bottom
// left, like node positions, so a strip placed at y 280 is read back at y 300.
class MINodeClippingTest : public StageTest
{
protected:
    GLPixel pixel(int x, int y) { return gl->readPixel(x, y); }

    CCLayerColor* colourLayer(CCNode* parent, ccColor4B colour, float width, float height, float y = 0)
    {
        CCLayerColor* layer = CCLayerColor::create(colour, width, height);
        layer->setPosition(0, y);
        parent->addChild(layer);
        return layer;
    }
};

// The inner node clips to its own box, not within the outer one, and switches clipping off when
// done, so what follows inside the outer node is drawn unclipped.
TEST_F(MINodeClippingTest, ANestedClippingNodeSwitchesTheScissorOffAfterItself)
{
    auto* outer = new MINode();
    mainLayer->addChild(outer);
    outer->release();
    outer->setClippingRect(CCRect(0, 0, 240, 320), true);
    colourLayer(outer, ccColor4B{255, 0, 0, 255}, kWidth, kHeight);
    auto* inner = new MINode();
    outer->addChild(inner);
    inner->release();
    inner->setClippingRect(CCRect(0, 0, 360, 160), true);
    colourLayer(inner, ccColor4B{0, 255, 0, 255}, kWidth, kHeight);
    // Added after the inner node at the same z-order, so it is drawn once the inner node has
    // finished. It covers y 280 to 320 and shows across the full width because the scissor is off
    // by then.
    colourLayer(outer, ccColor4B{0, 0, 255, 255}, kWidth, 40, 280);

    tick();
    const GLPixel red{255, 0, 0, 255};
    const GLPixel green{0, 255, 0, 255};
    const GLPixel blue{0, 0, 255, 255};
    const GLPixel black{0, 0, 0, 255};
    EXPECT_EQ(pixel(10, 10), green);
    EXPECT_EQ(pixel(300, 10), green);  // inside the inner box, outside the outer one
    EXPECT_EQ(pixel(10, 200), red);
    // Above the inner box (y 160) and right of the outer one (x 240), so neither red nor green
    // reaches it.
    EXPECT_EQ(pixel(400, 200), black);
    EXPECT_EQ(pixel(10, 300), blue);
    EXPECT_EQ(pixel(400, 300), blue);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    // Switching off keeps the rectangle; switching on again takes the new one.
    outer->setClippingRect(CCRect(0, 0, 10, 10), false);
    EXPECT_FALSE(outer->isClippingEnabled());
    EXPECT_TRUE(outer->getClippingRect().equalsToRect(CCRect(0, 0, 240, 320)));
    tick();
    // The outer node no longer clips, so its red reaches x 400. The inner node still clips at y
    // 160, which keeps green away from y 200.
    EXPECT_EQ(pixel(400, 200), red);
    outer->setClippingRect(CCRect(0, 0, 100, 320), true);
    tick();
    // The new box ends at x 100, so x 200 is cut off and x 50 still shows.
    EXPECT_EQ(pixel(200, 200), black);
    EXPECT_EQ(pixel(50, 200), red);
}

}  // namespace
