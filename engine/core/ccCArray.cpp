/*
 * Implements two growable pointer arrays: ccArray, which holds a reference to each object, and
 * ccCArray, which stores raw values untouched. Both keep their num entries packed at the front of
 * max slots, so removal closes the gap and lookups stop at num. For ccArray the plain appends
 * write without checking for room, while the WithResize variants make room first and then call
 * them.
 */
#include "core/ccCArray.h"

#include <cstdlib>
#include <cstring>

#include "core/CCObject.h"

namespace {

template <typename T>
T** allocateSlots(unsigned int capacity)
{
    return static_cast<T**>(std::calloc(capacity, sizeof(T*)));
}

template <typename T>
void growTo(T**& slots, unsigned int& max, unsigned int newMax)
{
    // The block may move, so addresses into the old slots are invalid afterwards. Slots gained
    // here are uninitialised, unlike the zeroed ones of a new array.
    slots = static_cast<T**>(std::realloc(slots, newMax * sizeof(T*)));
    max = newMax;
}

}  // namespace

ccArray* ccArrayNew(unsigned int capacity)
{
    // Growth works by doubling, which would never get away from 0.
    if (capacity == 0) capacity = 1;
    auto* arr = static_cast<ccArray*>(std::malloc(sizeof(ccArray)));
    arr->num = 0;
    arr->max = capacity;
    arr->arr = allocateSlots<CCObject>(capacity);
    return arr;
}

void ccArrayFree(ccArray*& arr)
{
    if (arr == nullptr) return;
    ccArrayRemoveAllObjects(arr);
    std::free(arr->arr);
    std::free(arr);
    arr = nullptr;
}

void ccArrayDoubleCapacity(ccArray* arr)
{
    growTo(arr->arr, arr->max, arr->max * 2);
}

void ccArrayEnsureExtraCapacity(ccArray* arr, unsigned int extra)
{
    // With max 4, num 4 and extra 5, nine slots are needed and newMax goes 4, 8, 16.
    unsigned int newMax = arr->max;
    while (newMax < arr->num + extra) newMax *= 2;
    if (newMax != arr->max) growTo(arr->arr, arr->max, newMax);
}

unsigned int ccArrayGetIndexOfObject(ccArray* arr, CCObject* object)
{
    for (unsigned int i = 0; i < arr->num; ++i) {
        if (arr->arr[i] == object) return i;
    }
    return CC_INVALID_INDEX;
}

bool ccArrayContainsObject(ccArray* arr, CCObject* object)
{
    return ccArrayGetIndexOfObject(arr, object) != CC_INVALID_INDEX;
}

void ccArrayAppendObject(ccArray* arr, CCObject* object)
{
    object->retain();
    arr->arr[arr->num++] = object;
}

unsigned int ccArrayAppendObjectWithResize(ccArray* arr, CCObject* object)
{
    ccArrayEnsureExtraCapacity(arr, 1);
    ccArrayAppendObject(arr, object);
    return arr->num;
}

void ccArrayAppendArray(ccArray* arr, ccArray* plusArr)
{
    // Read the count once: plusArr may be arr itself.
    const unsigned int count = plusArr->num;
    for (unsigned int i = 0; i < count; ++i) ccArrayAppendObject(arr, plusArr->arr[i]);
}

void ccArrayAppendArrayWithResize(ccArray* arr, ccArray* plusArr)
{
    // Growing comes before copying, so when plusArr is arr itself the copy already reads from the
    // new block.
    ccArrayEnsureExtraCapacity(arr, plusArr->num);
    ccArrayAppendArray(arr, plusArr);
}

void ccArrayInsertObjectAtIndex(ccArray* arr, CCObject* object, unsigned int index)
{
    ccArrayEnsureExtraCapacity(arr, 1);
    // The index may be at most num, where the tail is 0 and the insert acts as an append; beyond
    // that the unsigned subtraction would wrap.
    const unsigned int tail = arr->num - index;
    if (tail > 0) std::memmove(&arr->arr[index + 1], &arr->arr[index], tail * sizeof(CCObject*));
    object->retain();
    arr->arr[index] = object;
    ++arr->num;
}

void ccArrayRemoveAllObjects(ccArray* arr)
{
    // The count drops before each release, so a destructor that looks at the array sees it
    // without the object being destroyed.
    while (arr->num > 0) {
        CCObject* object = arr->arr[--arr->num];
        object->release();
    }
}

void ccArrayRemoveObjectAtIndex(ccArray* arr, unsigned int index, bool releaseObj)
{
    // The pointer is saved because the move overwrites its slot.
    CCObject* object = arr->arr[index];
    --arr->num;
    // As num is already lowered, num 5 and index 1 give 4 - 1 = 3 slots to move.
    const unsigned int tail = arr->num - index;
    if (tail > 0) std::memmove(&arr->arr[index], &arr->arr[index + 1], tail * sizeof(CCObject*));
    // The release comes last, so a destructor that looks at the array finds it closed up. With
    // releaseObj false, the array's reference passes to the caller.
    if (releaseObj) object->release();
}

void ccArrayRemoveObject(ccArray* arr, CCObject* object, bool releaseObj)
{
    const unsigned int index = ccArrayGetIndexOfObject(arr, object);
    if (index != CC_INVALID_INDEX) ccArrayRemoveObjectAtIndex(arr, index, releaseObj);
}

void ccArrayRemoveArray(ccArray* arr, ccArray* minusArr)
{
    // Walking an array while removing from it would skip every other entry.
    if (arr == minusArr) {
        ccArrayRemoveAllObjects(arr);
        return;
    }
    // Objects absent from arr are passed over; one listed twice in minusArr takes out up to two
    // occurrences.
    for (unsigned int i = 0; i < minusArr->num; ++i) ccArrayRemoveObject(arr, minusArr->arr[i]);
}

ccCArray* ccCArrayNew(unsigned int capacity)
{
    if (capacity == 0) capacity = 1;
    auto* arr = static_cast<ccCArray*>(std::malloc(sizeof(ccCArray)));
    arr->num = 0;
    arr->max = capacity;
    arr->arr = allocateSlots<void>(capacity);
    return arr;
}

void ccCArrayFree(ccCArray* arr)
{
    // Unlike ccArrayFree(), this leaves the caller's pointer as it was, and what the values point
    // to is not freed.
    if (arr == nullptr) return;
    arr->num = 0;
    std::free(arr->arr);
    std::free(arr);
}

void ccCArrayRemoveAllValues(ccCArray* arr)
{
    arr->num = 0;
}

bool ccCArrayContainsValue(ccCArray* arr, void* value)
{
    for (unsigned int i = 0; i < arr->num; ++i) {
        if (arr->arr[i] == value) return true;
    }
    return false;
}

void ccCArrayAppendValue(ccCArray* arr, void* value)
{
    // Writing before growing relies on a spare slot, which the growth below restores: with max 1,
    // the first value fills slot 0 and max becomes 2.
    arr->arr[arr->num++] = value;
    if (arr->num >= arr->max) growTo(arr->arr, arr->max, arr->max * 2);
}

void ccCArrayRemoveValue(ccCArray* arr, void* value)
{
    for (unsigned int i = 0; i < arr->num; ++i) {
        if (arr->arr[i] != value) continue;
        --arr->num;
        std::memmove(&arr->arr[i], &arr->arr[i + 1], (arr->num - i) * sizeof(void*));
        return;
    }
}
