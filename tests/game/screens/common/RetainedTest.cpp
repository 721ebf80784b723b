#include <gtest/gtest.h>

#include <utility>

#include "core/CCObject.h"
#include "screens/common/Retained.h"

namespace {

TEST(RetainedTest, HoldsOneReferenceUntilReplacedOrGone)
{
    auto* first = new CCObject();
    auto* second = new CCObject();
    {
        Retained<CCObject> held(first);
        EXPECT_EQ(first->retainCount(), 2u);
        held = second;
        EXPECT_EQ(first->retainCount(), 1u);
        EXPECT_EQ(second->retainCount(), 2u);
        held = nullptr;
        EXPECT_EQ(second->retainCount(), 1u);
        EXPECT_EQ(held.get(), nullptr);
        held = first;
    }
    EXPECT_EQ(first->retainCount(), 1u);
    first->release();
    second->release();
}

// Taking again the object only the holder keeps must not free it on the way (ASan sees a use
// after free when the old one is given back first).
TEST(RetainedTest, TakingTheSameObjectAgainKeepsIt)
{
    auto* only = new CCObject();
    Retained<CCObject> held(only);
    only->release();
    held = only;
    held.reset(held.get());
    EXPECT_EQ(held->retainCount(), 1u);
}

TEST(RetainedTest, AdoptedAndMovedReferencesAreNotCountedTwice)
{
    auto* made = new CCObject();
    made->retain();  // the test's own, to watch the count
    {
        Retained<CCObject> adopted = Retained<CCObject>::adopt(made);
        EXPECT_EQ(made->retainCount(), 2u);
        Retained<CCObject> moved(std::move(adopted));
        EXPECT_EQ(adopted.get(), nullptr);
        EXPECT_EQ(moved.get(), made);
        Retained<CCObject> assigned;
        assigned = std::move(moved);
        EXPECT_EQ(made->retainCount(), 2u);
    }
    EXPECT_EQ(made->retainCount(), 1u);
    made->release();
}

}  // namespace
