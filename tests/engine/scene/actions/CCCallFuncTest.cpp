/*
 * Checks the actions that call a member function on a receiver when they run. A recorder counts
 * plain calls and stores the nodes and data pointers passed to it, so a test can tell which
 * callback ran and with what. Actions are run through the node's frames or with drive. Reference
 * counts matter too, since an action holds its receiver for as long as it lives.
 */
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCCallFuncTest = ActionTest;

TEST_F(CCCallFuncTest, CallsTheFunctionOnTheRetainedReceiver)
{
    auto* recorder = new CallRecorder();
    CCCallFunc* call = CCCallFunc::create(recorder, callfunc_selector(CallRecorder::call));
    // Keeps the action alive after the node has dropped it, as it is reversed and copied further
    // down.
    call->retain();
    // One reference is the test's and one the action's.
    EXPECT_EQ(recorder->retainCount(), 2u);

    node->runAction(call);
    frame(0);
    EXPECT_EQ(recorder->calls, 1);
    EXPECT_EQ(node->getActionByTag(-1), nullptr);

    // Reverse and copy call the same function on the same receiver.
    drive(call->reverse(), node, {1});
    auto* copy = static_cast<CCCallFunc*>(call->copy());
    drive(copy, node, {1});
    EXPECT_EQ(recorder->calls, 3);
    copy->release();
    call->release();
    // The reversed action is autoreleased and still holds the receiver; emptying the pool destroys
    // it and leaves just the test's own reference.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(recorder->retainCount(), 1u);
    recorder->release();
}

// Either half of the callback may be null: the action then runs to its end without calling.
TEST_F(CCCallFuncTest, WithoutAFunctionOrAReceiverNothingIsCalled)
{
    auto* recorder = new CallRecorder();
    drive(CCCallFunc::create(recorder, nullptr), node, {1});
    drive(CCCallFunc::create(nullptr, callfunc_selector(CallRecorder::call)), node, {1});
    EXPECT_EQ(recorder->calls, 0);
    recorder->release();
}

TEST_F(CCCallFuncTest, NodeCallbacksGetTheNodeTheActionRunsOn)
{
    auto* recorder = new CallRecorder();
    int payload = 0;
    node->runAction(CCSequence::create(
        CCCallFuncN::create(recorder, callfuncN_selector(CallRecorder::callWithNode)),
        CCCallFuncND::create(recorder, callfuncND_selector(CallRecorder::callWithNodeAndData), &payload),
        nullptr));
    frame(0);
    // The sequence discards its first delta, so a second frame is needed to carry it to its end
    // and run the other callback.
    frame(0.1f);
    ASSERT_EQ(recorder->nodes.size(), 2u);
    EXPECT_EQ(recorder->nodes[0], node);
    EXPECT_EQ(recorder->nodes[1], node);
    ASSERT_EQ(recorder->data.size(), 1u);
    EXPECT_EQ(recorder->data[0], &payload);
    recorder->release();
}

TEST_F(CCCallFuncTest, CopiesOfNodeCallbacksKeepTheirClassFunctionAndData)
{
    auto* recorder = new CallRecorder();
    int payload = 0;
    CCCallFuncN* withNode = CCCallFuncN::create(recorder, callfuncN_selector(CallRecorder::callWithNode));
    CCCallFuncND* withData =
        CCCallFuncND::create(recorder, callfuncND_selector(CallRecorder::callWithNodeAndData), &payload);
    withData->setTag(7);
    for (CCCallFunc* original : {static_cast<CCCallFunc*>(withNode), static_cast<CCCallFunc*>(withData)}) {
        CCObject* copy = original->copy();
        copy->autorelease();
        // typeid looks at the dynamic type, so a copy made as a base class, which would lose the
        // data pointer, fails here.
        EXPECT_EQ(typeid(*copy), typeid(*original));
        drive(static_cast<CCCallFunc*>(copy), node, {1});
    }
    // Both callbacks record the node, but just the one with data adds a pointer, hence two nodes
    // and one payload.
    EXPECT_EQ(recorder->nodes, (std::vector<CCNode*>{node, node}));
    EXPECT_EQ(recorder->data, (std::vector<void*>{&payload}));
    auto* copy = static_cast<CCCallFuncND*>(withData->copy());
    EXPECT_EQ(copy->getTag(), 7);
    copy->release();
    recorder->release();
}

// The identifier is the hash of the base class's name for both, so it cannot tell these classes
// apart.
TEST_F(CCCallFuncTest, NodeCallbacksShareOneTypeIdentifier)
{
    auto* recorder = new CallRecorder();
    CCCallFuncN* withNode = CCCallFuncN::create(recorder, nullptr);
    CCCallFuncND* withData = CCCallFuncND::create(recorder, nullptr, nullptr);
    EXPECT_EQ(withNode->getClassTypeInfo(), withData->getClassTypeInfo());
    EXPECT_EQ(withNode->getClassTypeInfo(), TypeInfo::hashTypeName(typeid(CCCallFunc).name()));
    recorder->release();
}

}  // namespace
