/*
 * Checks how a group of audio targets passes its mute and enabled switches on to its members, both
 * when they join and when a switch changes. The fixture initialises one group and owns the members
 * it makes, so reference counts of 1 and 2 show whether the group holds a member. A group can
 * itself be a member, which carries a switch down through nested groups.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine.h"

namespace {

// Counts the setter calls as well as storing the values, because a repeated call with the same
// value leaves no trace in the value itself.
class Member : public CCObject, public CDAudioInterruptProtocol
{
public:
    bool mute() override { return mute_; }
    void setMute(bool value) override
    {
        mute_ = value;
        ++muteCalls;
    }
    bool enabled() override { return enabled_; }
    void setEnabled(bool value) override
    {
        enabled_ = value;
        ++enableCalls;
    }

    bool mute_ = false;
    bool enabled_ = true;
    int muteCalls = 0;
    int enableCalls = 0;
};

// Not an engine object: joins without being retained.
struct PlainMember : CDAudioInterruptProtocol
{
    bool mute() override { return mute_; }
    void setMute(bool value) override { mute_ = value; }
    bool enabled() override { return enabled_; }
    void setEnabled(bool value) override { enabled_ = value; }
    bool mute_ = false;
    bool enabled_ = true;
};

class CDAudioInterruptTargetGroupTest : public testing::Test
{
protected:
    CDAudioInterruptTargetGroupTest() { group.init(); }
    ~CDAudioInterruptTargetGroupTest() override
    {
        // Gives back the reference from new. The group is destroyed only after this body has run,
        // so the members are still valid objects here.
        for (Member* m : members) m->release();
    }

    Member* member()
    {
        members.push_back(new Member());
        return members.back();
    }

    CDAudioInterruptTargetGroup group;
    std::vector<Member*> members;
};

TEST_F(CDAudioInterruptTargetGroupTest, MembersTakeTheSwitchesWhenTheyJoinAndWhenTheyChange)
{
    Member* early = member();
    group.addAudioInterruptTarget(early);
    EXPECT_FALSE(early->mute_);
    EXPECT_TRUE(early->enabled_);

    group.setMute(true);
    group.setEnabled(false);
    EXPECT_TRUE(early->mute_);
    EXPECT_FALSE(early->enabled_);

    // Joining a muted, switched-off group mutes and switches off at once.
    Member* late = member();
    PlainMember plain;
    group.addAudioInterruptTarget(late);
    group.addAudioInterruptTarget(&plain);
    EXPECT_TRUE(late->mute_);
    EXPECT_FALSE(late->enabled_);
    EXPECT_TRUE(plain.mute_);

    group.setMute(false);
    group.setEnabled(true);
    for (Member* m : {early, late}) {
        EXPECT_FALSE(m->mute_);
        EXPECT_TRUE(m->enabled_);
    }
    EXPECT_FALSE(plain.mute_);

    // The same value again is not passed on.
    const int calls = early->muteCalls;
    group.setMute(false);
    EXPECT_EQ(early->muteCalls, calls);
    // plain lives on this test's stack and is not retained, while the group belongs to the fixture
    // and outlives it, so it has to leave before the body ends.
    group.removeAudioInterruptTarget(&plain);
}

TEST_F(CDAudioInterruptTargetGroupTest, RemovingTakesOutThatMemberOnlyAndReleasesIt)
{
    Member* a = member();
    Member* b = member();
    group.addAudioInterruptTarget(a);
    group.addAudioInterruptTarget(b);
    EXPECT_EQ(a->retainCount(), 2u);
    group.removeAudioInterruptTarget(a);
    EXPECT_EQ(a->retainCount(), 1u);
    // Removing a target that has already left must not release it again: the 1 that remains is the
    // fixture's own reference.
    group.removeAudioInterruptTarget(a);
    EXPECT_EQ(a->retainCount(), 1u);

    group.setMute(true);
    EXPECT_FALSE(a->mute_);
    EXPECT_TRUE(b->mute_);
}

TEST_F(CDAudioInterruptTargetGroupTest, GroupsNest)
{
    auto* inner = new CDAudioInterruptTargetGroup();
    inner->init();
    Member* m = member();
    inner->addAudioInterruptTarget(m);
    group.addAudioInterruptTarget(inner);
    // From here the outer group's reference alone keeps inner alive.
    inner->release();
    group.setEnabled(false);
    EXPECT_FALSE(m->enabled_);
}

}  // namespace
