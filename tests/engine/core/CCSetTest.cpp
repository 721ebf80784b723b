/*
 * Checks the membership and reference counting of CCSet, including copies that share members.
 * Expected counts include the reference each object has from its creation, plus one for each set
 * that contains it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CountedObject.h"
#include "engine.h"

namespace {

std::vector<CCObject*> members(CCSet* set)
{
    return std::vector<CCObject*>(set->begin(), set->end());
}

class CCSetTest : public PoolTest
{
protected:
    // Elements of one array have ascending addresses, so the iteration order is known from the
    // index.
    CCObject objects[3];
};

TEST_F(CCSetTest, MembersAreRetainedOnceAndIteratedInAddressOrder)
{
    CCSet set;
    set.addObject(&objects[2]);
    set.addObject(&objects[0]);
    set.addObject(&objects[1]);
    set.addObject(&objects[0]);  // already a member
    set.addObject(nullptr);
    EXPECT_EQ(set.count(), 3u);
    EXPECT_EQ(members(&set), (std::vector<CCObject*>{&objects[0], &objects[1], &objects[2]}));
    // One reference of its own and one from the set, although it was added twice.
    EXPECT_EQ(objects[0].retainCount(), 2u);

    set.removeObject(&objects[0]);
    EXPECT_FALSE(set.containsObject(&objects[0]));
    EXPECT_EQ(objects[0].retainCount(), 1u);

    CCObject stranger;
    set.removeObject(&stranger);
    EXPECT_EQ(stranger.retainCount(), 1u);
    EXPECT_EQ(set.count(), 2u);

    set.removeAllObjects();
    EXPECT_EQ(set.count(), 0u);
    EXPECT_EQ(objects[1].retainCount(), 1u);
}

TEST_F(CCSetTest, CopiesShareMembersWithTheirOwnReferences)
{
    std::atomic<int> destroyed{0};
    auto* set = new CCSet();
    auto* member = new CountedObject(destroyed);
    set->addObject(member);
    // From here on the sets are the only owners of the member.
    member->release();

    CCSet* copy = set->copy();
    CCSet* mutableCopy = set->mutableCopy();
    EXPECT_EQ(copy->retainCount(), 1u);
    // One reference for each of the three sets.
    EXPECT_EQ(member->retainCount(), 3u);
    EXPECT_TRUE(mutableCopy->containsObject(member));
    mutableCopy->addObject(&objects[0]);
    EXPECT_FALSE(set->containsObject(&objects[0]));

    set->release();
    copy->release();
    EXPECT_EQ(destroyed, 0);
    // The last set to go takes the member with it.
    mutableCopy->release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(objects[0].retainCount(), 1u);
}

}  // namespace
