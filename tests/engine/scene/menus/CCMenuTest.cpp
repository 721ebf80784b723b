/*
 * Drives menus with simulated mouse input and checks which item is selected, unselected and
 * activated, and in what order. Items, the callback listener and a touch-claiming layer beneath
 * the menu all append to one shared log, so a test clears the log, sends input, pumps the events
 * and compares the whole sequence. A layer entry in the log means that the menu let the touch
 * through. The last two tests need no window and call menu items directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "engine/scene/WindowTestSupport.h"
#include "support/SDLInput.h"

namespace {

using Log = std::vector<std::string>;

// Receives the items' callbacks.
class Listener : public CCObject
{
public:
    explicit Listener(Log& log) : m_log(log) {}
    // The casts are unchecked: a sender must be a node whose user object is a CCString, so a test
    // has to set one before the item can be activated.
    void tapped(CCObject* sender) { m_log.push_back(std::string("tap ") +
                                                    static_cast<CCString*>(static_cast<CCNode*>(sender)->getUserObject())->getCString());
    }

private:
    // Held by reference, so the log must outlive the listener.
    Log& m_log;
};

// An item that logs its state changes under a name.
class LoggingItem : public CCMenuItem
{
public:
    LoggingItem(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    // Shows the exact moment an item dies, which the removal test relies on. The log must still
    // exist whenever an item is destroyed.
    ~LoggingItem() override { m_log.push_back(m_name + ".destroyed"); }

    void selected() override
    {
        m_log.push_back(m_name + ".selected");
        CCMenuItem::selected();
    }
    void unselected() override
    {
        m_log.push_back(m_name + ".unselected");
        CCMenuItem::unselected();
    }
    void activate() override
    {
        // Logged before the base call, which runs the callback, so ".activate" comes ahead of the
        // "tap" entry.
        m_log.push_back(m_name + ".activate");
        CCMenuItem::activate();
    }

private:
    Log& m_log;
    std::string m_name;
};

// A single-touch layer at priority 0 that claims every touch.
class TouchLayer : public CCLayer
{
public:
    explicit TouchLayer(Log& log) : m_log(log) {}
    bool ccTouchBegan(CCTouch*, CCEvent*) override
    {
        m_log.push_back("layer.began");
        // Returning true claims the touch, which is why a click that reaches this layer also logs
        // "layer.ended".
        return true;
    }
    void ccTouchEnded(CCTouch*, CCEvent*) override { m_log.push_back("layer.ended"); }

private:
    Log& m_log;
};

// A menu of items, 20 x 20 each, over a layer that claims touches. The menu's origin is the
// window's centre (80, 60).
class MenuTest : public WindowTest
{
protected:
    // The base setup must come first because the layer is added to its scene. Once added, the
    // layer is kept by the scene, so the reference from new is given up here.
    void SetUp() override
    {
        WindowTest::SetUp();
        listener = new Listener(log);
        auto* layer = new TouchLayer(log);
        layer->init();
        layer->setTouchMode(kCCTouchesOneByOne);
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        layer->release();
    }

    void TearDown() override
    {
        WindowTest::TearDown();
        // Released only after the base teardown, because items in the scene have the listener as
        // their target. It is still null if setup stopped before creating it.
        if (listener) listener->release();
    }

    // An item centred at (x, y) in the menu's space; the menu owns it once added.
    LoggingItem* item(const std::string& name, float x, float y)
    {
        auto* made = new LoggingItem(log, name);
        made->initWithTarget(listener, menu_selector(Listener::tapped));
        made->setUserObject(CCString::create(name));
        made->setContentSize(CCSize(20, 20));
        made->setPosition(CCPoint(x, y));
        // The caller must add the item to a menu before the autorelease pool is emptied, or the
        // item is lost.
        made->autorelease();
        return made;
    }

    CCMenu* addMenu(CCArray* items)
    {
        CCMenu* menu = CCMenu::createWithArray(items);
        scene->addChild(menu);
        return menu;
    }

    // Window coordinates of a point in the menu's space.
    static int wx(float x) { return static_cast<int>(80 + x); }
    // Window y grows downwards while scene y grows upwards, so the height is flipped. With a
    // height of 120, y = 5 in the menu is 65 from the bottom and becomes window y 55.
    static int wy(float y) { return static_cast<int>(kHeight - (60 + y)); }

    void clickAt(float x, float y)
    {
        sdlinput::click(windowId, wx(x), wy(y));
        // The log is complete only after pump() has handled the press and the release.
        pump();
    }

    Log log;
    Listener* listener = nullptr;
};

TEST_F(MenuTest, TheMenuClaimsTapsOnItemsAheadOfLayersAndLeavesTheRest)
{
    LoggingItem* a = item("a", -30, 0);
    CCMenu* menu = addMenu(CCArray::create(a, item("b", 30, 0), nullptr));
    EXPECT_EQ(menu->getTouchPriority(), kCCMenuHandlerPriority);
    EXPECT_TRUE(menu->getContentSize().equals(CCSize(kWidth, kHeight)));
    log.clear();

    clickAt(-30, 5);
    // The item is unselected before it is activated, and no layer entry appears because the menu's
    // priority puts it ahead of the layer.
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected", "a.activate", "tap a"}));

    // Beside every item: the layer below gets the whole touch.
    const CCPoint beside[] = {{0, 0}, {-30, 15}, {45, 0}, {-50, -50}};
    // Items a and b cover x from -40 to -20 and from 20 to 40, both with y from -10 to 10. The
    // points lie between them, 5 above a, 5 to the right of b, and far from both.
    for (const CCPoint& p : beside) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        log.clear();
        clickAt(p.x, p.y);
        EXPECT_EQ(log, (Log{"layer.began", "layer.ended"}));
    }
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, OnlyTheItemUnderTheReleaseIsActivated)
{
    addMenu(CCArray::create(item("a", -30, 0), item("b", 30, 0), nullptr));
    log.clear();

    // The press selects a, the move to x = 0 leaves it for the empty gap, and the move to x = 30
    // selects b. The release therefore activates b, though the touch began on a.
    sdlinput::mouseButton(windowId, wx(-30), wy(0), true);
    sdlinput::mouseMotion(windowId, wx(0), wy(0));
    sdlinput::mouseMotion(windowId, wx(30), wy(0));
    sdlinput::mouseButton(windowId, wx(30), wy(0), false);
    pump();
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected", "b.selected", "b.unselected", "b.activate", "tap b"}));

    // Sliding off every item and releasing there activates nothing; the layer never hears of it.
    log.clear();
    sdlinput::mouseButton(windowId, wx(-30), wy(0), true);
    sdlinput::mouseMotion(windowId, wx(0), wy(-40));
    sdlinput::mouseButton(windowId, wx(0), wy(-40), false);
    pump();
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected"}));
}

TEST_F(MenuTest, HiddenParentsDisabledMenusAndDisabledItemsLetTouchesThrough)
{
    // Two overlapping items: the earlier in the array wins while it is enabled.
    LoggingItem* top = item("top", 0, 0);
    LoggingItem* below = item("below", 5, 0);
    auto* holder = new CCNode();
    holder->init();
    holder->autorelease();
    scene->addChild(holder);
    CCMenu* menu = CCMenu::createWithArray(CCArray::create(top, below, nullptr));
    holder->addChild(menu);

    struct Case
    {
        const char* name;
        bool holderVisible;
        bool menuEnabled;
        bool topEnabled;
        Log expected;
    };
    const Case cases[] = {
        {"all on", true, true, true, {"top.selected", "top.unselected", "top.activate", "tap top"}},
        {"first item disabled", true, true, false,
         {"below.selected", "below.unselected", "below.activate", "tap below"}},
        {"menu disabled", true, false, true, {"layer.began", "layer.ended"}},
        {"parent hidden", false, true, true, {"layer.began", "layer.ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every switch is set on each round, so no case inherits a setting from the one before.
        // The holder is hidden rather than the menu, which shows that the menu also respects the
        // visibility of its ancestors.
        holder->setVisible(c.holderVisible);
        menu->setEnabled(c.menuEnabled);
        top->setEnabled(c.topEnabled);
        log.clear();
        // x = 2 lies inside both items: top covers -10 to 10 and below covers -5 to 15.
        clickAt(2, 0);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(MenuTest, AToggleShowsTheNextSubItemBeforeItsCallbackRuns)
{
    // Records the toggle's state from inside the callback, since looking after the click could not
    // tell whether the change came before or after the call. The object lives on the stack while
    // the toggle stays in the scene, so no click may be sent once the test body ends.
    struct Checker : CCObject
    {
        CCMenuItemToggle* toggle = nullptr;
        std::vector<unsigned int> indices;
        std::vector<CCObject*> shown;
        void tapped(CCObject* sender)
        {
            EXPECT_EQ(sender, toggle);
            indices.push_back(toggle->getSelectedIndex());
            shown.push_back(toggle->getChildByTag(CCMenuItemToggle::kCurrentItemTag));
        }
    } checker;

    CCMenuItem* subs[3];
    // The widths differ so that the toggle's content size reveals which sub-item is showing.
    const float widths[3] = {20, 30, 40};
    for (int i = 0; i < 3; ++i) {
        subs[i] = CCMenuItem::create();
        subs[i]->setContentSize(CCSize(widths[i], 20));
    }
    CCMenuItemToggle* toggle = CCMenuItemToggle::createWithTarget(
        &checker, menu_selector(Checker::tapped), subs[0], subs[1], subs[2], nullptr);
    ASSERT_NE(toggle, nullptr);
    checker.toggle = toggle;
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getChildByTag(CCMenuItemToggle::kCurrentItemTag), subs[2]);
    EXPECT_EQ(toggle->getContentSize().width, 40.0f);
    addMenu(CCArray::create(toggle, nullptr));

    clickAt(0, 0);
    // The tap advances from index 2, the last, and wraps round to 0. The callback already saw 0,
    // so the switch was made before it ran.
    ASSERT_EQ(checker.indices, (std::vector<unsigned int>{0}));
    EXPECT_EQ(checker.shown[0], subs[0]);
    EXPECT_EQ(subs[2]->getParent(), nullptr);
    EXPECT_EQ(toggle->getContentSize().width, 20.0f);
    // The current sub-item sits in the middle of the toggle: half of 20 x 20 is (10, 10).
    EXPECT_TRUE(subs[0]->getPosition().equals(CCPoint(10, 10)));

    // Out-of-range indices are ignored.
    toggle->setSelectedIndex(3);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
}

TEST_F(MenuTest, AnItemThatLeavesWhileTrackedIsNeitherActivatedNorTouched)
{
    struct Removal
    {
        const char* name;
        void (*remove)(CCMenu* menu, CCMenuItem* item);
    };
    // Each row takes the item out by a different route, and the menu has to forget the tracked
    // item on all of them.
    const Removal removals[] = {
        {"removeChild", [](CCMenu* menu, CCMenuItem* item) { menu->removeChild(item); }},
        {"removeFromParent", [](CCMenu*, CCMenuItem* item) { item->removeFromParent(); }},
        {"removeChildByTag", [](CCMenu* menu, CCMenuItem*) { menu->removeChildByTag(7); }},
        {"removeAllChildren", [](CCMenu* menu, CCMenuItem*) { menu->removeAllChildren(); }},
        {"removeAllChildrenWithCleanup", [](CCMenu* menu, CCMenuItem*) { menu->removeAllChildrenWithCleanup(false); }},
    };
    for (const Removal& r : removals) {
        SCOPED_TRACE(r.name);
        LoggingItem* a = item("a", 0, 0);
        // The tag by which the removeChildByTag row finds the item; the other rows ignore it.
        a->setTag(7);
        CCMenu* menu = addMenu(CCArray::create(a, nullptr));
        // From here the menu holds the only reference to the item.
        CCPoolManager::sharedPoolManager()->pop();
        log.clear();

        sdlinput::mouseButton(windowId, wx(0), wy(0), true);
        pump();
        ASSERT_EQ(menu->getSelectedItem(), a);
        r.remove(menu, a);
        // Removal drops the last reference, so the item dies at once and without an "unselected"
        // entry. From here the pointer a is dangling, and only the menu and the log may be
        // examined.
        EXPECT_EQ(log, (Log{"a.selected", "a.destroyed"}));
        EXPECT_EQ(menu->getSelectedItem(), nullptr);
        // The touch is still in progress after the item has gone. Its move and release must add
        // nothing to the log and must bring the menu back to the waiting state.
        sdlinput::mouseMotion(windowId, wx(1), wy(1));
        sdlinput::mouseButton(windowId, wx(1), wy(1), false);
        pump();
        EXPECT_EQ(log, (Log{"a.selected", "a.destroyed"}));
        EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
        // Clears the scene for the next round, so that an old menu cannot take its touches.
        menu->removeFromParent();
    }
}

TEST_F(MenuTest, LeavingTheSceneWhileTrackingUnselectsTheItem)
{
    LoggingItem* a = item("a", 0, 0);
    CCMenu* menu = addMenu(CCArray::create(a, nullptr));
    // Keeps the menu alive after it leaves the scene, because its selected item and state are read
    // afterwards.
    menu->retain();
    log.clear();
    sdlinput::mouseButton(windowId, wx(0), wy(0), true);
    pump();
    menu->removeFromParent();
    // Unlike an item removed from its menu, this one is still the menu's child, so it is told that
    // it is no longer selected.
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected"}));
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);

    // The release reaches no one: the menu is no longer registered.
    sdlinput::mouseButton(windowId, wx(0), wy(0), false);
    pump();
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected"}));
    menu->release();
}

TEST(CCMenuItemSpriteTest, ImagesFollowTheSelectedAndEnabledStates)
{
    auto image = [](float w, float h) {
        auto* node = new CCNode();
        node->init();
        node->autorelease();
        node->setContentSize(CCSize(w, h));
        return node;
    };
    // Each image has its own size, so the item's content size shows that it is taken from the
    // normal image.
    CCNode* normal = image(30, 10);
    CCNode* selected = image(31, 11);
    CCNode* disabled = image(32, 12);
    CCMenuItemSprite* item = CCMenuItemSprite::create(normal, selected, disabled);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->getContentSize().equals(CCSize(30, 10)));
    EXPECT_EQ(item->getChildByTag(1), normal);
    EXPECT_EQ(item->getChildByTag(2), selected);
    EXPECT_EQ(item->getChildByTag(3), disabled);
    EXPECT_TRUE(normal->getAnchorPoint().equals(CCPoint(0, 0)));
    EXPECT_TRUE(item->isCascadeOpacityEnabled());

    struct Step
    {
        const char* name;
        void (*act)(CCMenuItemSprite*);
        bool normal, selected, disabled;
    };
    // The steps run in order on one item, each starting from the state the last one left. The
    // final step shows the fallback: a disabled item without a disabled image shows its normal
    // one.
    const Step steps[] = {
        {"new", [](CCMenuItemSprite*) {}, true, false, false},
        {"selected", [](CCMenuItemSprite* i) { i->selected(); }, false, true, false},
        {"unselected", [](CCMenuItemSprite* i) { i->unselected(); }, true, false, false},
        {"disabled", [](CCMenuItemSprite* i) { i->setEnabled(false); }, false, false, true},
        {"enabled", [](CCMenuItemSprite* i) { i->setEnabled(true); }, true, false, false},
        {"no disabled image", [](CCMenuItemSprite* i) {
             i->setDisabledImage(nullptr);
             i->setEnabled(false);
         }, true, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(item);
        EXPECT_EQ(normal->isVisible(), s.normal);
        EXPECT_EQ(selected->isVisible(), s.selected);
        // Once the disabled image has been taken off the item, its visibility no longer follows
        // the item's state, so it is not checked.
        if (item->getDisabledImage()) {
            EXPECT_EQ(disabled->isVisible(), s.disabled);
        }
    }
    // The detached images can still be read because the autorelease pool holds them until the pop
    // at the end of the test.
    EXPECT_EQ(disabled->getParent(), nullptr);

    // A new normal image replaces the old one and gives the item its size.
    CCNode* larger = image(50, 40);
    item->setNormalImage(larger);
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_TRUE(item->getContentSize().equals(CCSize(50, 40)));
    CCPoolManager::sharedPoolManager()->pop();
}

TEST(CCMenuItemTest, ActivationNeedsTheItemEnabledAndACallback)
{
    Log log;
    auto* listener = new Listener(log);
    CCMenuItem* item = CCMenuItem::create(listener, menu_selector(Listener::tapped));
    item->setUserObject(CCString::create("item"));
    item->activate();
    item->setEnabled(false);
    item->activate();
    item->setEnabled(true);
    // The target stays and only the callback is cleared, so the third activation finds an enabled
    // item with nothing to call. Just the first of the three calls reaches the log.
    item->setTarget(listener, nullptr);
    item->activate();
    EXPECT_EQ(log, (Log{"tap item"}));

    item->setAnchorPoint(CCPoint(0.25f, 0.5f));
    item->setContentSize(CCSize(40, 10));
    item->setPosition(CCPoint(100, 50));
    const CCRect r = item->rect();
    // The anchor's share of the size is taken off the position: 100 - 0.25 * 40 = 90 and 50 - 0.5
    // * 10 = 45.
    EXPECT_TRUE(r.origin.equals(CCPoint(90, 45)));
    EXPECT_TRUE(r.size.equals(CCSize(40, 10)));
    // The pool lets go of the item first, while its target still exists.
    CCPoolManager::sharedPoolManager()->pop();
    listener->release();
}

}  // namespace
