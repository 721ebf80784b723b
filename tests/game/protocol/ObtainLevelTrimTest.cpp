#include <gtest/gtest.h>

#include <vector>

#include "core/CCArray.h"
#include "protocol/campaign/ObtainLevelTrim.h"

namespace {

// A level record as far as the trimming reads it.
class ClearedLevel : public CCObject
{
public:
    ClearedLevel(int32_t id, int32_t clears) : m_id(id), m_clears(clears) {}
    int32_t getId() const { return m_id; }
    int32_t getChallengeCount() const { return m_clears; }

private:
    int32_t m_id;
    int32_t m_clears;
};

// Levels 1..n, with the given ones never cleared; the ids left after trimming.
std::vector<int32_t> trimmed(int32_t n, const std::vector<int32_t>& uncleared)
{
    auto* levels = new CCArray();
    for (int32_t id = 1; id <= n; ++id) {
        bool zero = false;
        for (int32_t u : uncleared) zero = zero || u == id;
        auto* level = new ClearedLevel(id, zero ? 0 : 3);
        levels->addObject(level);
        level->release();
    }
    ObtainLevelTrim::trim<ClearedLevel>(levels);
    std::vector<int32_t> ids;
    for (unsigned int i = 0; i < levels->count(); ++i)
        ids.push_back(static_cast<ClearedLevel*>(levels->objectAtIndex(i))->getId());
    levels->release();
    return ids;
}

TEST(ObtainLevelTrimTest, UnclearedLevelsGoFirstUntilEightAreLeftThenTheFirstEntryGoesOnce)
{
    struct Case
    {
        int32_t count;
        std::vector<int32_t> uncleared;
        std::vector<int32_t> kept;
    };
    const std::vector<Case> cases = {
        // Three uncleared of ten: two of them go and the loop stops at eight.
        {10, {2, 5, 7}, {1, 3, 4, 6, 7, 8, 9, 10}},
        // None uncleared: only the first entry goes.
        {10, {}, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        // Too few uncleared to reach eight: they all go, then the first entry.
        {12, {3, 11}, {2, 4, 5, 6, 7, 8, 9, 10, 12}},
        {9, {9}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {8, {1, 2}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {0, {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(trimmed(c.count, c.uncleared), c.kept) << c.count;
}

}  // namespace
