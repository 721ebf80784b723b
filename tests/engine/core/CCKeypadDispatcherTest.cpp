/*
 * Checks how CCKeypadDispatcher adds and removes delegates by watching one receiver's reference
 * count instead of sending key events. Adding the same delegate twice raises the count by two, and
 * each removal lowers it by one until none is left.
 */
#include <gtest/gtest.h>

#include "CountedObject.h"
#include "engine.h"

namespace {

class KeyReceiver : public CCObject, public CCKeypadDelegate
{
public:
    void keyBackClicked() override {}
    void keyMenuClicked() override {}
};

class CCKeypadDispatcherTest : public PoolTest
{
protected:
    void SetUp() override { receiver = new KeyReceiver(); }
    void TearDown() override
    {
        // The dispatcher goes first, so its handlers drop their references. A remaining count of 1
        // then proves nothing leaked, and the creation reference can be given back.
        dispatcher->release();
        drain();
        EXPECT_EQ(receiver->retainCount(), 1u);
        receiver->release();
        PoolTest::TearDown();
    }

    // Each handler keeps one reference to its delegate, so the count shows the handlers.
    unsigned int handlers() const
    {
        // Handlers waiting in the autorelease pool would still hold references and inflate the
        // count.
        drain();
        return receiver->retainCount() - 1;
    }

    CCKeypadDispatcher* dispatcher = new CCKeypadDispatcher();
    KeyReceiver* receiver = nullptr;
};

TEST_F(CCKeypadDispatcherTest, EveryAdditionMakesAHandlerAndARemovalTakesOne)
{
    dispatcher->addDelegate(receiver);
    dispatcher->addDelegate(receiver);
    EXPECT_EQ(handlers(), 2u);

    dispatcher->removeDelegate(receiver);
    EXPECT_EQ(handlers(), 1u);
    dispatcher->removeDelegate(receiver);
    dispatcher->removeDelegate(receiver);
    EXPECT_EQ(handlers(), 0u);
}

TEST_F(CCKeypadDispatcherTest, NullDelegateIsIgnored)
{
    dispatcher->addDelegate(nullptr);
    dispatcher->removeDelegate(nullptr);
    EXPECT_EQ(CCKeypadHandler::handlerWithDelegate(nullptr), nullptr);
    EXPECT_EQ(handlers(), 0u);
}

}  // namespace
