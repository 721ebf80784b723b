#pragma once

#include <climits>

class CCObject;

// Growable buffer of retained object pointers; the first num slots each hold one reference.
// Capacity only grows, by doubling.
struct ccArray
{
    unsigned int num;
    unsigned int max;
    CCObject** arr;
};

// Growable buffer of raw pointer-sized values, not retained.
struct ccCArray
{
    unsigned int num;
    unsigned int max;
    void** arr;
};

// Returned by the index lookups when the object is absent.
constexpr unsigned int CC_INVALID_INDEX = UINT_MAX;

// A capacity of 0 becomes 1.
ccArray* ccArrayNew(unsigned int capacity);
// Releases every object, frees the array and sets the caller's pointer to null.
void ccArrayFree(ccArray*& arr);
void ccArrayDoubleCapacity(ccArray* arr);
void ccArrayEnsureExtraCapacity(ccArray* arr, unsigned int extra);
unsigned int ccArrayGetIndexOfObject(ccArray* arr, CCObject* object);
bool ccArrayContainsObject(ccArray* arr, CCObject* object);
// The caller must have made room.
void ccArrayAppendObject(ccArray* arr, CCObject* object);
// Returns the new count.
unsigned int ccArrayAppendObjectWithResize(ccArray* arr, CCObject* object);
// The caller must have made room.
void ccArrayAppendArray(ccArray* arr, ccArray* plusArr);
void ccArrayAppendArrayWithResize(ccArray* arr, ccArray* plusArr);
void ccArrayInsertObjectAtIndex(ccArray* arr, CCObject* object, unsigned int index);
// Releases last to first; the capacity stays.
void ccArrayRemoveAllObjects(ccArray* arr);
// Keeps the order of the remaining objects.
void ccArrayRemoveObjectAtIndex(ccArray* arr, unsigned int index, bool releaseObj = true);
// Removes the first occurrence, if any.
void ccArrayRemoveObject(ccArray* arr, CCObject* object, bool releaseObj = true);
// Removes the first occurrence of each object of minusArr, with release.
void ccArrayRemoveArray(ccArray* arr, ccArray* minusArr);

ccCArray* ccCArrayNew(unsigned int capacity);
void ccCArrayFree(ccCArray* arr);
void ccCArrayRemoveAllValues(ccCArray* arr);
bool ccCArrayContainsValue(ccCArray* arr, void* value);
// Stores the value, then doubles the capacity once the array is full.
void ccCArrayAppendValue(ccCArray* arr, void* value);
// Removes the first occurrence, if any.
void ccCArrayRemoveValue(ccCArray* arr, void* value);
