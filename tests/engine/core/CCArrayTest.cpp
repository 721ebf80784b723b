/*
 * Checks CCArray's contents, order, capacity and reference counting. Objects go in through the
 * create functions or the add and insert calls, and each test compares the resulting order, then
 * the retain counts, to see that every slot holds one reference of its own. Arrays from create
 * belong to the autorelease pool, so drain destroys them and shows whether their objects are given
 * back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "CountedObject.h"
#include "engine.h"

namespace {

std::vector<CCObject*> contents(CCArray* array)
{
    std::vector<CCObject*> objects;
    for (unsigned int i = 0; i < array->count(); ++i) objects.push_back(array->objectAtIndex(i));
    return objects;
}

class CCArrayTest : public PoolTest
{
protected:
    // Members rather than heap objects: each starts with a count of 1 that stands for the fixture,
    // and whatever is above it is held by arrays.
    CCObject a, b, c, d;
};

TEST_F(CCArrayTest, CreateFromAListOfObjects)
{
    CCArray* array = CCArray::create(&a, &b, &c, nullptr);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(contents(array), (std::vector<CCObject*>{&a, &b, &c}));
    EXPECT_EQ(a.retainCount(), 2u);
    // The null ends the list, so a list that starts with it is empty and gives no array at all.
    EXPECT_EQ(CCArray::create(static_cast<CCObject*>(nullptr), nullptr), nullptr);
    drain();
    EXPECT_EQ(a.retainCount(), 1u);
}

TEST_F(CCArrayTest, RemovalReleasesAndKeepsTheOrder)
{
    CCArray* array = CCArray::create(&a, &b, &c, &b, nullptr);
    array->removeObjectAtIndex(0);
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_EQ(contents(array), (std::vector<CCObject*>{&b, &c, &b}));

    array->removeObject(&b);  // only the first occurrence
    EXPECT_EQ(contents(array), (std::vector<CCObject*>{&c, &b}));
    // One for the fixture and one for the slot that is left.
    EXPECT_EQ(b.retainCount(), 2u);

    // With false the object leaves the array but its reference is not released, so the count stays
    // at 2 and the test has to release it itself.
    array->removeObject(&c, false);
    EXPECT_EQ(c.retainCount(), 2u);
    c.release();
    array->removeObject(&d);  // absent
    EXPECT_EQ(contents(array), (std::vector<CCObject*>{&b}));
}

TEST_F(CCArrayTest, LookupsAndLastObject)
{
    CCArray* array = CCArray::create();
    EXPECT_EQ(array->lastObject(), nullptr);
    array->addObject(&a);
    array->addObject(&b);
    array->addObject(&a);
    EXPECT_EQ(array->lastObject(), &a);
    EXPECT_EQ(array->indexOfObject(&a), 0u);
    EXPECT_EQ(array->indexOfObject(&b), 1u);
    // The largest 32-bit unsigned value, -1 converted, stands for "not found".
    EXPECT_EQ(array->indexOfObject(&c), 4294967295u);
    EXPECT_TRUE(array->containsObject(&b));
    EXPECT_FALSE(array->containsObject(&c));
}

TEST_F(CCArrayTest, InsertReplaceAndAddFromArray)
{
    CCArray* array = CCArray::create(&a, &c, nullptr);
    array->insertObject(&b, 1);
    // Index 3 equals the count at this point, so the insert appends.
    array->insertObject(&d, 3);
    EXPECT_EQ(contents(array), (std::vector<CCObject*>{&a, &b, &c, &d}));

    array->replaceObjectAtIndex(1, &d);
    EXPECT_EQ(contents(array), (std::vector<CCObject*>{&a, &d, &c, &d}));
    EXPECT_EQ(b.retainCount(), 1u);
    // One for the fixture plus one for each of the two slots d now fills.
    EXPECT_EQ(d.retainCount(), 3u);

    array->addObjectsFromArray(CCArray::create(&b, &b, nullptr));
    EXPECT_EQ(contents(array), (std::vector<CCObject*>{&a, &d, &c, &d, &b, &b}));
    // One occurrence goes for each object listed, the first: d at index 1 and b at index 4, while
    // the later d and b stay.
    array->removeObjectsInArray(CCArray::create(&d, &b, nullptr));
    EXPECT_EQ(contents(array), (std::vector<CCObject*>{&a, &c, &d, &b}));
}

TEST_F(CCArrayTest, RemoveAllReleasesEverythingAndKeepsCapacity)
{
    CCArray* array = CCArray::createWithCapacity(3);
    for (CCObject* o : {&a, &b, &c, &d, &a}) array->addObject(o);
    // The fourth object no longer fits in 3, so the capacity doubles to 6, which also takes the
    // fifth.
    EXPECT_EQ(array->data->max, 6u);
    array->removeAllObjects();
    EXPECT_EQ(array->count(), 0u);
    EXPECT_EQ(array->data->max, 6u);
    EXPECT_EQ(a.retainCount(), 1u);

    array->addObject(&a);
    array->init();  // starts over with capacity 1, releasing the old contents
    EXPECT_EQ(array->count(), 0u);
    EXPECT_EQ(array->data->max, 1u);
    EXPECT_EQ(a.retainCount(), 1u);
}

TEST_F(CCArrayTest, DestroyingTheArrayReleasesItsObjects)
{
    std::atomic<int> destroyed{0};
    auto* array = new CCArray();
    for (int i = 0; i < 3; ++i) {
        auto* object = new CountedObject(destroyed);
        array->addObject(object);
        // Leaves the array as the only owner, so the counter moves only when the array lets go.
        object->release();
    }
    EXPECT_EQ(destroyed, 0);
    array->release();
    EXPECT_EQ(destroyed, 3);
}

TEST_F(CCArrayTest, RandomObject)
{
    EXPECT_EQ(CCArray::create()->randomObject(), nullptr);
    CCArray* single = CCArray::create(&a, nullptr);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(single->randomObject(), &a);

    CCArray* array = CCArray::create(&a, &b, &c, nullptr);
    std::srand(1);
    // Only membership is checked, not how evenly the draws are spread.
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(array->containsObject(array->randomObject()));
}

TEST_F(CCArrayTest, DeepCopyCopiesEveryElement)
{
    CCArray* source = CCArray::create(CCString::create("x"), CCString::create("y"), nullptr);
    CCArray* copy = CCArray::createWithArray(source);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->count(), 2u);
    // The copy's capacity is exactly the number of elements.
    EXPECT_EQ(copy->data->max, 2u);
    for (unsigned int i = 0; i < 2; ++i) {
        EXPECT_NE(copy->objectAtIndex(i), source->objectAtIndex(i));
        EXPECT_TRUE(copy->objectAtIndex(i)->isEqual(source->objectAtIndex(i)));
        EXPECT_EQ(copy->objectAtIndex(i)->retainCount(), 1u);  // held by the copy only
    }

    CCObject* empty = CCArray::create()->copy();
    EXPECT_EQ(static_cast<CCArray*>(empty)->data->max, 1u);
    EXPECT_EQ(empty->retainCount(), 1u);  // owned by the caller, not the pool
    empty->release();
}

TEST_F(CCArrayTest, CopyOfAnArrayHoldingAnUncopyableObjectFails)
{
    std::atomic<int> destroyed{0};
    auto* copyable = new CCString("kept");
    auto* plain = new CountedObject(destroyed);
    // The copyable string comes first, so the copy fails on an array that is not uncopyable
    // throughout; the result is null, not a shorter array.
    CCArray* source = CCArray::create(copyable, plain, nullptr);
    copyable->release();
    plain->release();
    EXPECT_EQ(source->copy(), nullptr);
    EXPECT_EQ(CCArray::createWithArray(source), nullptr);
    EXPECT_EQ(source->count(), 2u);
    // The failed copies leave no extra reference on the source's elements.
    EXPECT_EQ(copyable->retainCount(), 1u);
    // The counter lives on this stack: the array and its elements must go before it does.
    drain();
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
