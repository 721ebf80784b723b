/*
 * Checks two growable C arrays: ccArray, which retains the objects it holds, and ccCArray, which
 * stores bare pointers. The tests read num, max and arr directly to follow length, capacity and
 * order. Reference counts show ownership: an object starts at 1, and each ccArray slot that holds
 * it adds one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CountedObject.h"
#include "engine.h"

TEST(ccArrayTest, CapacityStartsAtOneAndGrowsByDoubling)
{
    CCObject object;
    ccArray* arr = ccArrayNew(0);
    std::vector<unsigned int> capacities{arr->max};
    for (int i = 0; i < 5; ++i) {
        ccArrayAppendObjectWithResize(arr, &object);
        capacities.push_back(arr->max);
    }
    // The first entry is the capacity of a new array, raised from the requested 0 to 1. A ccArray
    // grows only when an append finds it full: the second append makes 2, the third 4 and the
    // fifth 8.
    EXPECT_EQ(capacities, (std::vector<unsigned int>{1, 1, 2, 4, 4, 8}));
    // Five slots hold the same object, plus its own first reference.
    EXPECT_EQ(object.retainCount(), 6u);

    ccArrayRemoveAllObjects(arr);
    EXPECT_EQ(arr->num, 0u);
    EXPECT_EQ(arr->max, 8u);
    EXPECT_EQ(object.retainCount(), 1u);

    ccArrayEnsureExtraCapacity(arr, 20);
    // Doubling goes on until 20 more fit: 8, 16, 32.
    EXPECT_EQ(arr->max, 32u);
    ccArrayFree(arr);
    // Freeing also clears the caller's pointer, which is what makes the second free harmless.
    EXPECT_EQ(arr, nullptr);
    ccArrayFree(arr);  // a null array is left alone
}

TEST(ccArrayTest, InsertAndRemoveKeepTheOrder)
{
    CCObject a, b, c, d;
    ccArray* arr = ccArrayNew(2);
    ccArrayAppendObjectWithResize(arr, &a);
    ccArrayAppendObjectWithResize(arr, &c);
    // The array was made for two and is full, so inserting has to make room as well as move c up.
    ccArrayInsertObjectAtIndex(arr, &b, 1);
    ccArrayInsertObjectAtIndex(arr, &d, 3);  // at the end
    EXPECT_EQ(std::vector<CCObject*>(arr->arr, arr->arr + arr->num),
              (std::vector<CCObject*>{&a, &b, &c, &d}));
    EXPECT_EQ(ccArrayGetIndexOfObject(arr, &c), 2u);

    ccArrayRemoveObjectAtIndex(arr, 0);
    EXPECT_EQ(a.retainCount(), 1u);
    ccArrayRemoveObject(arr, &d, false);
    EXPECT_EQ(d.retainCount(), 2u);  // not released when asked not to
    // The array gave up its slot but not its reference, so that is given back by hand.
    d.release();
    EXPECT_EQ(std::vector<CCObject*>(arr->arr, arr->arr + arr->num), (std::vector<CCObject*>{&b, &c}));
    EXPECT_EQ(ccArrayGetIndexOfObject(arr, &a), CC_INVALID_INDEX);
    EXPECT_FALSE(ccArrayContainsObject(arr, &a));
    ccArrayFree(arr);
    EXPECT_EQ(b.retainCount(), 1u);
}

TEST(ccArrayTest, AppendingOrRemovingAnArrayFromItself)
{
    CCObject a, b;
    ccArray* arr = ccArrayNew(1);
    ccArrayAppendObjectWithResize(arr, &a);
    ccArrayAppendObjectWithResize(arr, &b);
    // The source grows while it is being appended. Only the two entries it had at the start may be
    // copied, or the loop would chase its own end.
    ccArrayAppendArrayWithResize(arr, arr);
    EXPECT_EQ(std::vector<CCObject*>(arr->arr, arr->arr + arr->num),
              (std::vector<CCObject*>{&a, &b, &a, &b}));
    EXPECT_EQ(a.retainCount(), 3u);

    // Here the list of entries to remove shrinks as they go, and still each one has to be removed
    // and released.
    ccArrayRemoveArray(arr, arr);
    EXPECT_EQ(arr->num, 0u);
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_EQ(b.retainCount(), 1u);
    ccArrayFree(arr);
}

TEST(ccArrayTest, RemoveArrayTakesOneOccurrencePerEntry)
{
    CCObject a, b;
    ccArray* arr = ccArrayNew(4);
    ccArray* minus = ccArrayNew(1);
    for (CCObject* o : {&a, &b, &a}) ccArrayAppendObjectWithResize(arr, o);
    ccArrayAppendObjectWithResize(minus, &a);
    ccArrayRemoveArray(arr, minus);
    // The first a is taken out and the later one stays, since minus names a only once.
    EXPECT_EQ(std::vector<CCObject*>(arr->arr, arr->arr + arr->num), (std::vector<CCObject*>{&b, &a}));
    ccArrayFree(arr);
    ccArrayFree(minus);
    EXPECT_EQ(a.retainCount(), 1u);
}

TEST(ccCArrayTest, AppendDoublesAsSoonAsFullAndValuesAreNotRetained)
{
    CCObject object;
    int x = 0, y = 0, z = 0;
    ccCArray* arr = ccCArrayNew(1);
    ccCArrayAppendValue(arr, &object);
    EXPECT_EQ(arr->num, 1u);
    // Unlike ccArray, this one grows after an append that fills it, so a free slot is left: one
    // value in a capacity of 1 already gives 2.
    EXPECT_EQ(arr->max, 2u);
    EXPECT_EQ(object.retainCount(), 1u);
    for (void* v :
         {static_cast<void*>(&x), static_cast<void*>(&y), static_cast<void*>(&x), static_cast<void*>(&z)}) {
        ccCArrayAppendValue(arr, v);
    }
    // Five values now: the second append filled 2 and made 4, the fourth filled 4 and made 8.
    EXPECT_EQ(arr->max, 8u);

    ccCArrayRemoveValue(arr, &x);  // the first occurrence only
    EXPECT_EQ(std::vector<void*>(arr->arr, arr->arr + arr->num), (std::vector<void*>{&object, &y, &x, &z}));
    ccCArrayRemoveValue(arr, &arr);  // absent: nothing happens
    EXPECT_EQ(arr->num, 4u);
    EXPECT_TRUE(ccCArrayContainsValue(arr, &z));
    ccCArrayRemoveAllValues(arr);
    EXPECT_FALSE(ccCArrayContainsValue(arr, &z));
    // Emptying the array keeps its storage for later values.
    EXPECT_EQ(arr->max, 8u);
    ccCArrayFree(arr);
    ccCArrayFree(nullptr);
}
