/*
 * Checks that components added to a node get their enter, update and exit callbacks, with the
 * updates driven by the node's own scheduled update. Each NamedComponent appends its name and the
 * event to a log, and a frame is simulated by stepping the shared scheduler directly. Retain
 * counts show the rest: the scheduler holds a node while its update is scheduled, and a node holds
 * its components.
 */
#include <gtest/gtest.h>

#include "engine.h"
#include "support/Recording.h"

namespace {

// The log is held by reference and must outlive the component, including the exit callback on
// removal.
class NamedComponent : public CCComponent
{
public:
    NamedComponent(EventLog& log, const char* name) : m_log(log) { setName(name); }

    void onEnter() override { m_log.push_back(std::string(getName()) + ".enter"); }
    void onExit() override { m_log.push_back(std::string(getName()) + ".exit"); }
    void update(float dt) override
    {
        m_log.push_back(std::string(getName()) + ".update");
        lastDt = dt;
    }

    float lastDt = 0.0f;

private:
    EventLog& m_log;
};

void stepScheduler(float dt)
{
    CCDirector::sharedDirector()->getScheduler()->update(dt);
}

TEST(CCComponentContainerTest, ComponentsRideOnTheOwnersUpdate)
{
    EventLog log;
    auto* node = new CCNode();
    // Scheduled updates of a node stay paused until it has entered, so without this call no
    // component would be updated.
    node->onEnter();
    stepScheduler(0.1f);
    EXPECT_EQ(node->retainCount(), 1u);  // nothing scheduled for an empty container

    auto* first = new NamedComponent(log, "mover");
    auto* second = new NamedComponent(log, "sound");
    // It shares its name with the first component, so adding it must fail and leave it without an
    // owner and without an enter event.
    auto* clash = new NamedComponent(log, "mover");
    EXPECT_TRUE(node->addComponent(first));
    EXPECT_TRUE(node->addComponent(second));
    EXPECT_FALSE(node->addComponent(clash));
    EXPECT_FALSE(node->addComponent(nullptr));
    EXPECT_EQ(first->getOwner(), node);
    EXPECT_EQ(clash->getOwner(), nullptr);

    stepScheduler(0.25f);
    EXPECT_EQ(log, (EventLog{"mover.enter", "sound.enter", "mover.update", "sound.update"}));
    EXPECT_FLOAT_EQ(second->lastDt, 0.25f);

    log.clear();
    // "move" is only the start of "mover"; names have to match in full.
    EXPECT_FALSE(node->removeComponent("move"));
    EXPECT_FALSE(node->removeComponent(nullptr));
    EXPECT_TRUE(node->removeComponent("mover"));
    EXPECT_EQ(first->getOwner(), nullptr);
    EXPECT_EQ(first->retainCount(), 1u);
    stepScheduler(0.1f);
    EXPECT_EQ(log, (EventLog{"mover.exit", "sound.update"}));

    log.clear();
    node->removeAllComponents();
    stepScheduler(0.1f);
    // No update follows the exit, and the node's count is back to 1, so the scheduler has let go
    // of it.
    EXPECT_EQ(log, (EventLog{"sound.exit"}));
    EXPECT_EQ(second->getOwner(), nullptr);
    EXPECT_EQ(node->retainCount(), 1u);

    for (CCObject* o : {static_cast<CCObject*>(first), static_cast<CCObject*>(second),
                        static_cast<CCObject*>(clash), static_cast<CCObject*>(node)}) {
        o->release();
    }
}

TEST(CCComponentContainerTest, RemoveAllStopsTheOwnersUpdateEvenWhenEmpty)
{
    EventLog log;
    auto* node = makeRecording<CCNode>(log, "node");
    node->onEnter();
    node->scheduleUpdate();
    // One reference belongs to the test and one to the scheduler.
    EXPECT_EQ(node->retainCount(), 2u);

    node->removeAllComponents();
    EXPECT_EQ(node->retainCount(), 1u);
    node->release();
}

TEST(CCComponentContainerTest, ADestroyedNodeLetsGoOfItsComponents)
{
    EventLog log;
    auto* component = new NamedComponent(log, "c");
    auto* node = new CCNode();
    node->addComponent(component);
    // The per-frame update that the component asked for holds the node until cleanup.
    node->cleanup();
    node->release();
    // The enter event is logged although the node itself never entered, so it comes from adding
    // the component.
    EXPECT_EQ(log, (EventLog{"c.enter", "c.exit"}));
    EXPECT_EQ(component->getOwner(), nullptr);
    EXPECT_EQ(component->retainCount(), 1u);
    component->release();
}

}  // namespace
