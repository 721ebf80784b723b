/*
 * Checks CCObject's reference counting, ids, default copy and equality, and visitor dispatch.
 * CountedObject raises a counter when it is destroyed, which lets the tests see the exact release
 * that ends an object. Two tests repeat the counting from several threads, one for the final
 * release and one for lost updates.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "CountedObject.h"
#include "engine.h"

using CCObjectTest = PoolTest;

TEST_F(CCObjectTest, NewObjectHasOneReferenceAndTheNextId)
{
    std::atomic<int> destroyed{0};
    auto* first = new CountedObject(destroyed);
    auto* second = new CountedObject(destroyed);
    // The two objects are created back to back because ids come from a running number; another
    // object made in between would break the expectation.
    EXPECT_EQ(second->m_uID, first->m_uID + 1);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(first->autoreleaseCount(), 0u);
    EXPECT_EQ(first->m_nScriptObjectID, 0);

    first->retain();
    EXPECT_EQ(first->retainCount(), 2u);
    first->release();
    EXPECT_EQ(destroyed, 0);
    first->release();
    EXPECT_EQ(destroyed, 1);
    second->release();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(CCObjectTest, PlainObjectCannotBeCopiedAndEqualsOnlyItself)
{
    CCObject object;
    CCObject other;
    EXPECT_EQ(object.copy(), nullptr);
    EXPECT_TRUE(object.isEqual(&object));
    EXPECT_FALSE(object.isEqual(&other));
    EXPECT_FALSE(object.isEqual(nullptr));
}

// Messages are made on one thread and let go on another, so the count must not lose updates
// and the object must be destroyed exactly once, by whichever thread lets go last.
TEST_F(CCObjectTest, RetainAndReleaseFromManyThreads)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    // A race over the last reference may not show in a single run, hence the repeated trials.
    for (int trial = 0; trial < 20; ++trial) {
        std::atomic<int> destroyed{0};
        auto* object = new CountedObject(destroyed);
        // Each thread's reference is taken before it starts, so the object cannot die under a
        // running thread. The count begins at 1 + 4 = 5.
        for (int t = 0; t < kThreads; ++t) object->retain();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([object] {
                for (int i = 0; i < kRounds; ++i) {
                    object->retain();
                    object->release();
                }
                object->release();
            });
        }
        // Holds however far the threads have come, since the creation reference is still
        // unreleased here.
        EXPECT_EQ(destroyed, 0);
        // Released before the join on purpose, so this thread competes with the others to be the
        // last.
        object->release();
        for (auto& thread : threads) thread.join();
        ASSERT_EQ(destroyed, 1);
    }
}

TEST_F(CCObjectTest, CountsStayExactUnderConcurrentRetains)
{
    constexpr unsigned int kThreads = 4;
    constexpr unsigned int kRetains = 200000;
    std::atomic<int> destroyed{0};
    auto* object = new CountedObject(destroyed);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (unsigned int t = 0; t < kThreads; ++t) {
        threads.emplace_back([object, &go] {
            // The threads spin until all have been started, so their retains overlap as much as
            // possible.
            while (!go) {
            }
            for (unsigned int i = 0; i < kRetains; ++i) object->retain();
        });
    }
    go = true;
    for (auto& thread : threads) thread.join();
    // Read after the join, when the count is settled: 4 * 200000 + 1 = 800001. A single lost
    // update would make it smaller.
    EXPECT_EQ(object->retainCount(), kThreads * kRetains + 1);
    for (unsigned int i = 0; i < kThreads * kRetains; ++i) object->release();
    EXPECT_EQ(destroyed, 0);
    object->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CCObjectTest, AcceptVisitorCallsTheOverloadOfItsClass)
{
    // Each hook adds its own word, so the final string shows which overload each object chose and
    // in what order.
    struct Recorder : CCDataVisitor
    {
        std::string seen;
        void visitObject(const CCObject*) override { seen += "object "; }
        void visit(const CCBool*) override { seen += "bool "; }
        void visit(const CCInteger*) override { seen += "integer "; }
        void visit(const CCDouble*) override { seen += "double "; }
        void visit(const CCString*) override { seen += "string "; }
        void visit(const CCArray*) override { seen += "array "; }
        void visit(const CCDictionary*) override { seen += "dictionary "; }
        void visit(const CCSet*) override { seen += "set "; }
    } recorder;

    CCObject object;
    // The visitor has no overload for this class, so it lands in visitObject like a plain object.
    CCTouchScriptHandlerEntry entry(1, false, 0, true);
    CCDouble real(1.5);
    CCSet set;
    CCObject* objects[] = {&object,
                           &entry,
                           CCBool::create(true),
                           CCInteger::create(1),
                           &real,
                           CCString::create("s"),
                           CCArray::create(),
                           CCDictionary::create(),
                           &set};
    for (CCObject* o : objects) o->acceptVisitor(recorder);
    // A double box keeps the plain object's hook.
    EXPECT_EQ(recorder.seen, "object object bool integer object string array dictionary set ");
}

TEST_F(CCObjectTest, ScriptHandlerEntriesCountTheirIds)
{
    CCTouchScriptHandlerEntry* first = CCTouchScriptHandlerEntry::create(7, true, -3, false);
    CCTouchScriptHandlerEntry* second = CCTouchScriptHandlerEntry::create(8, false, 2, true);
    // Entries are numbered in creation order, whatever handler value they are given.
    EXPECT_EQ(second->getEntryId(), first->getEntryId() + 1);
    EXPECT_EQ(first->retainCount(), 1u);  // the pool holds the creation reference
}
