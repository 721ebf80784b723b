/*
 * Checks how CCControl stores target and action pairs, sends events to them and removes them. A
 * mask is split into bits and each event has its own list, so adding, sending and removing work
 * bit by bit. Target records its calls and can also change things in the middle of one, by
 * unregistering itself or by removing the popup that holds the sender. Most tests use a bare
 * control without a window and drain the autorelease pool at the end; the last one sends real
 * touches through a scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine.h"
#include "engine/scene/WindowTestSupport.h"

namespace {

// Records the events it is called with; can remove itself or close a popup when called.
class Target : public CCObject
{
public:
    void onEvent(CCObject*, CCControlEvent event) { events.push_back(event); }
    void removeSelf(CCObject* sender, CCControlEvent event)
    {
        events.push_back(event);
        // This shortens the list while the control is still sending from it, and it takes out
        // every entry with this pair, not just the one being called.
        static_cast<CCControl*>(sender)->removeTargetWithActionForControlEvents(
            this, cccontrol_selector(Target::removeSelf), CCControlEventTouchUpInside);
    }
    void closePopup(CCObject*, CCControlEvent event)
    {
        // Recorded before the removal, which can destroy the button that is making this call.
        events.push_back(event);
        popup->removeFromParentAndCleanup(true);
    }

    std::vector<CCControlEvent> events;
    // Borrowed, not retained. It must be set before closePopup runs, and it may dangle afterwards,
    // so that action must run only once.
    CCNode* popup = nullptr;
};

CCControl* newControl()
{
    auto* control = new CCControl();
    EXPECT_TRUE(control->init());
    // The pool holds the only reference, so the control lives until the test drains the pool.
    control->autorelease();
    return control;
}

unsigned int listSize(CCControl* control, CCControlEvent event)
{
    // Expects a single event bit, not a mask. An event with no registrations gives an empty list.
    return control->dispatchListforControlEvent(event)->count();
}

TEST(CCControlTest, AMaskRegistersOncePerBitAndSendsTheLowestBitFirst)
{
    CCControl* control = newControl();
    EXPECT_EQ(control->getState(), static_cast<CCControlState>(CCControlStateNormal));
    EXPECT_EQ(control->getTouchPriority(), 1);
    Target target;

    // 33 is 32 + 1, touch up inside and touch down, so this one call puts an entry in two lists.
    control->addTargetWithActionForControlEvents(&target, cccontrol_selector(Target::onEvent), 33);
    EXPECT_EQ(listSize(control, CCControlEventTouchDown), 1u);
    EXPECT_EQ(listSize(control, CCControlEventTouchUpInside), 1u);
    control->sendActionsForControlEvents(33);
    EXPECT_EQ(target.events, (std::vector<CCControlEvent>{1, 32}));

    // Bits past the ninth mean nothing to adding, sending or removing.
    target.events.clear();
    // Of these three bits only 256, value changed, is one of the nine, so a single entry is added.
    control->addTargetWithActionForControlEvents(&target, cccontrol_selector(Target::onEvent), 512 | 1024 | 256);
    EXPECT_EQ(listSize(control, CCControlEventValueChanged), 1u);
    EXPECT_EQ(listSize(control, 512), 0u);
    control->sendActionsForControlEvents(512 | 1024);
    EXPECT_TRUE(target.events.empty());
    // Two nulls match every pair, so only the mask protects the entry for 256 here.
    control->removeTargetWithActionForControlEvents(nullptr, nullptr, 512);
    EXPECT_EQ(listSize(control, CCControlEventValueChanged), 1u);

    // The same pair twice is called twice.
    control->addTargetWithActionForControlEvent(&target, cccontrol_selector(Target::onEvent), 256);
    control->sendActionsForControlEvents(256);
    EXPECT_EQ(target.events, (std::vector<CCControlEvent>{256, 256}));

    control->setEnabled(false);
    // Disabled outranks selected: selecting the control below leaves the reported state as it is.
    EXPECT_EQ(control->getState(), static_cast<CCControlState>(CCControlStateDisabled));
    control->setSelected(true);
    EXPECT_EQ(control->getState(), static_cast<CCControlState>(CCControlStateDisabled));
    // Frees the control while the targets it points to, which live on the stack, still exist.
    CCPoolManager::sharedPoolManager()->pop();
}

TEST(CCControlTest, RemovingMatchesWhatIsGivenAndNullsEmptyTheLists)
{
    CCControl* control = newControl();
    Target first;
    Target second;
    const CCControlEvent both = CCControlEventTouchDown | CCControlEventTouchCancel;
    control->addTargetWithActionForControlEvents(&first, cccontrol_selector(Target::onEvent), both);
    control->addTargetWithActionForControlEvents(&first, cccontrol_selector(Target::removeSelf), both);
    control->addTargetWithActionForControlEvents(&second, cccontrol_selector(Target::onEvent), both);

    // A target alone takes all of its pairs, whatever the action.
    control->removeTargetWithActionForControlEvents(&first, nullptr, CCControlEventTouchDown);
    // Each list began with three pairs. Both of the first target's are gone, which leaves the
    // second target's.
    EXPECT_EQ(listSize(control, CCControlEventTouchDown), 1u);
    // An action alone takes that action of every target.
    control->removeTargetWithActionForControlEvents(nullptr, cccontrol_selector(Target::onEvent),
                                                    CCControlEventTouchCancel);
    // Here onEvent went for both targets, so the first target's removeSelf is the one left.
    EXPECT_EQ(listSize(control, CCControlEventTouchCancel), 1u);
    // Neither: everything of each event in the mask.
    control->removeTargetWithActionForControlEvents(nullptr, nullptr, both);
    EXPECT_EQ(listSize(control, CCControlEventTouchDown), 0u);
    EXPECT_EQ(listSize(control, CCControlEventTouchCancel), 0u);
    control->sendActionsForControlEvents(both);
    EXPECT_TRUE(first.events.empty());
    EXPECT_TRUE(second.events.empty());

    // The union runs from x -5 to 10 and from y 0 to 25, hence a width of 15 and a height of 25.
    EXPECT_TRUE(CCRectUnion(CCRect(0, 0, 10, 10), CCRect(-5, 5, 10, 20)).equalsToRect(CCRect(-5, 0, 15, 25)));
    CCPoolManager::sharedPoolManager()->pop();
}

TEST(CCControlTest, AnActionThatRemovesItselfRunsOnce)
{
    CCControl* control = newControl();
    Target target;
    Target other;
    // Registered twice, before another target: the first call removes both of its own.
    control->addTargetWithActionForControlEvent(&target, cccontrol_selector(Target::removeSelf),
                                                CCControlEventTouchUpInside);
    control->addTargetWithActionForControlEvent(&target, cccontrol_selector(Target::removeSelf),
                                                CCControlEventTouchUpInside);
    control->addTargetWithActionForControlEvent(&other, cccontrol_selector(Target::onEvent),
                                                CCControlEventTouchUpInside);
    control->sendActionsForControlEvents(CCControlEventTouchUpInside);
    control->sendActionsForControlEvents(CCControlEventTouchUpInside);
    // The second registration is gone before its turn comes, in the first sending as well as in
    // the next.
    EXPECT_EQ(target.events.size(), 1u);
    // One call per sending: the entries removed ahead of it must not make the control skip this
    // one.
    EXPECT_EQ(other.events.size(), 2u);
    CCPoolManager::sharedPoolManager()->pop();
}

class ControlWindowTest : public WindowTest
{
};

TEST_F(ControlWindowTest, AnActionThatClosesThePopupHoldingItsButtonRunsOnce)
{
    // The popup and the button are held by the scene only.
    CCLayer* popup = CCLayer::create();
    scene->addChild(popup);
    CCControlButton* button = CCControlButton::create("OK", "DejaVu Sans", 20);
    ASSERT_NE(button, nullptr);
    button->setPosition(CCPoint(80, 60));
    popup->addChild(button);
    Target target;
    target.popup = popup;
    button->addTargetWithActionForControlEvents(&target, cccontrol_selector(Target::closePopup),
                                                CCControlEventTouchUpInside);
    frame();

    press(80, 60);
    // The release runs closePopup, which takes the popup and its button out of the scene while the
    // button is still handling the touch.
    release(80, 60);
    EXPECT_EQ(target.events, (std::vector<CCControlEvent>{CCControlEventTouchUpInside}));
    EXPECT_EQ(scene->getChildren()->count(), 0u);
    frame();
    // The same spot is tapped again: with the button gone, nothing there may take the touch and
    // call the action a second time.
    press(80, 60);
    release(80, 60);
    EXPECT_EQ(target.events.size(), 1u);
}

}  // namespace
