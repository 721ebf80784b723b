#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine.h"

// What the traced actions of a test did, in order: "a.start", "a.update 0.5", "a.stop".
using Trace = std::vector<std::string>;

// An interval action that writes its starts, updates and stops to a trace. Its reverse is another
// traced action named with a trailing "~", unless it is made without one.
class TraceAction : public CCActionInterval
{
public:
    // Autoreleased.
    static TraceAction* create(float duration, std::string name, Trace* trace, bool reversible = true)
    {
        auto* action = new TraceAction();
        action->initWithDuration(duration);
        action->m_name = std::move(name);
        action->m_trace = trace;
        action->m_reversible = reversible;
        action->autorelease();
        return action;
    }

    CCObject* copyWithZone(CCZone* zone) override
    {
        auto* copy = (zone && zone->m_pCopyObject) ? static_cast<TraceAction*>(zone->m_pCopyObject)
                                                   : new TraceAction();
        CCZone base(copy);
        CCActionInterval::copyWithZone(&base);
        copy->m_name = m_name;
        copy->m_trace = m_trace;
        copy->m_reversible = m_reversible;
        return copy;
    }

    void startWithTarget(CCNode* target) override
    {
        record("start");
        CCActionInterval::startWithTarget(target);
    }

    void update(float t) override
    {
        char text[32];
        // Adding 0 turns -0 into 0, which is the same time.
        std::snprintf(text, sizeof text, "update %.4g", static_cast<double>(t) + 0.0);
        record(text);
    }

    void stop() override
    {
        record("stop");
        CCActionInterval::stop();
    }

    CCFiniteTimeAction* reverse() override
    {
        return m_reversible ? create(m_fDuration, m_name + "~", m_trace) : nullptr;
    }

    const std::string& name() const { return m_name; }

private:
    void record(const std::string& event)
    {
        if (m_trace) m_trace->push_back(m_name + "." + event);
    }

    std::string m_name;
    Trace* m_trace = nullptr;
    bool m_reversible = true;
};

// Receives the call-function actions' callbacks and remembers what they passed.
class CallRecorder : public CCObject
{
public:
    void call() { ++calls; }
    void callWithNode(CCNode* node) { nodes.push_back(node); }
    void callWithNodeAndData(CCNode* node, void* payload)
    {
        nodes.push_back(node);
        data.push_back(payload);
    }

    int calls = 0;
    std::vector<CCNode*> nodes;
    std::vector<void*> data;
};

// A running node for actions to work on, and a pool drained at the end.
class ActionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        node = new CCNode();
        node->init();
        node->onEnter();
    }

    void TearDown() override
    {
        node->cleanup();
        node->onExit();
        node->release();
        CCPoolManager::purgePoolManager();
    }

    // One frame of the director's action manager.
    static void frame(float dt) { CCDirector::sharedDirector()->getActionManager()->update(dt); }

    // Starts the action on the node by hand and updates it with each time in turn.
    static void drive(CCAction* action, CCNode* target, const std::vector<float>& times)
    {
        action->startWithTarget(target);
        for (float t : times) action->update(t);
    }

    CCNode* node = nullptr;
    Trace trace;
};

inline void expectPoint(const CCPoint& actual, float x, float y, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}
