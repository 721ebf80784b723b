/*
 * A reference-counted object around a ccArray, with most methods passing straight to the C
 * functions. The constructor allocates the storage, so data is usable even before an init call,
 * and the destructor frees it. The static creators return autoreleased arrays, which a caller must
 * retain to keep, while copyWithZone returns a reference the caller owns.
 */
#include "core/CCArray.h"

#include <cstdarg>
#include <cstdlib>

#include "core/CCDataVisitor.h"

CCArray::CCArray() : data(ccArrayNew(1)) {}

CCArray::~CCArray()
{
    ccArrayFree(data);
}

CCArray* CCArray::create()
{
    auto* array = new CCArray();
    array->autorelease();
    return array;
}

CCArray* CCArray::create(CCObject* object, ...)
{
    if (object == nullptr) return nullptr;
    CCArray* array = create();
    va_list args;
    va_start(args, object);
    // Starts with the named argument, then reads the rest until the terminating null.
    for (CCObject* next = object; next != nullptr; next = va_arg(args, CCObject*)) array->addObject(next);
    va_end(args);
    return array;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity)
{
    auto* array = new CCArray();
    array->initWithCapacity(capacity);
    array->autorelease();
    return array;
}

CCArray* CCArray::createWithArray(CCArray* otherArray)
{
    CCObject* copy = otherArray->copy();
    // The copy arrives owned by this function, so it goes to the pool like the results of the
    // other creators.
    if (copy != nullptr) copy->autorelease();
    return static_cast<CCArray*>(copy);
}

bool CCArray::init()
{
    return initWithCapacity(1);
}

bool CCArray::initWithCapacity(unsigned int capacity)
{
    // The constructor has already allocated storage, which would leak if merely overwritten;
    // calling this on a filled array drops its contents.
    ccArrayFree(data);
    data = ccArrayNew(capacity);
    return true;
}

unsigned int CCArray::count() const
{
    return data->num;
}

CCObject* CCArray::objectAtIndex(unsigned int index)
{
    return data->arr[index];
}

CCObject* CCArray::lastObject()
{
    // Without the check, num - 1 would wrap around for an empty array.
    return data->num > 0 ? data->arr[data->num - 1] : nullptr;
}

unsigned int CCArray::indexOfObject(CCObject* object) const
{
    return ccArrayGetIndexOfObject(data, object);
}

bool CCArray::containsObject(CCObject* object) const
{
    return ccArrayContainsObject(data, object);
}

CCObject* CCArray::randomObject()
{
    if (data->num == 0) return nullptr;
    // Scales to the range 0 to 1; with 4 elements, r = 0.6 gives 2.4, which truncates to index 2.
    float r = static_cast<float>(std::rand()) / 2147483648.0f;
    // Rounding to float can reach 1, which would index one past the end.
    if (r == 1.0f) r = 0.0f;
    return data->arr[static_cast<unsigned int>(r * static_cast<float>(data->num))];
}

void CCArray::addObject(CCObject* object)
{
    ccArrayAppendObjectWithResize(data, object);
}

void CCArray::addObjectsFromArray(CCArray* otherArray)
{
    ccArrayAppendArrayWithResize(data, otherArray->data);
}

void CCArray::insertObject(CCObject* object, unsigned int index)
{
    ccArrayInsertObjectAtIndex(data, object, index);
}

void CCArray::removeObject(CCObject* object, bool releaseObj)
{
    ccArrayRemoveObject(data, object, releaseObj);
}

void CCArray::removeObjectAtIndex(unsigned int index, bool releaseObj)
{
    ccArrayRemoveObjectAtIndex(data, index, releaseObj);
}

void CCArray::removeObjectsInArray(CCArray* otherArray)
{
    ccArrayRemoveArray(data, otherArray->data);
}

void CCArray::removeAllObjects()
{
    ccArrayRemoveAllObjects(data);
}

void CCArray::replaceObjectAtIndex(unsigned int index, CCObject* object)
{
    // Inserting first shifts the old element up by one: replacing index 1 of A, B, C with X gives
    // A, X, B, C, and removing index 2 leaves A, X, C. It also keeps an object alive when it
    // replaces itself.
    ccArrayInsertObjectAtIndex(data, object, index);
    ccArrayRemoveObjectAtIndex(data, index + 1);
}

CCObject* CCArray::copyWithZone(CCZone* /*zone*/)
{
    auto* array = new CCArray();
    array->initWithCapacity(data->num > 0 ? data->num : 1);
    for (unsigned int i = 0; i < data->num; ++i) {
        CCObject* copy = data->arr[i]->copy();
        // An element that cannot be copied fails the whole copy instead of storing a null.
        if (copy == nullptr) {
            // Takes the copies made so far down with the array.
            array->release();
            return nullptr;
        }
        array->addObject(copy);
        // The array holds its own reference, so the one from copy is given up.
        copy->release();
    }
    return array;
}

void CCArray::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visit(this);
}
