#pragma once

#include <cstdint>

#include "core/CCArray.h"
#include "core/CCObject.h"
#include "core/ccCArray.h"

class CCString;
class MISocketBuffer;

// Shared steps of the model's readers. The replies are outside input: a reader that meets a
// count the bytes left cannot hold, or reads past the end, reports failure and its caller stops.
namespace ModelRead {

// A list count: below 0 reads as 0; -1 when n records of at least minRecordBytes each cannot
// fit in the bytes left (the read must stop).
int32_t count(MISocketBuffer* buffer, int32_t minRecordBytes);
// An int32 that is true only when it is 1.
bool boolean(MISocketBuffer* buffer);
// The string replaces the one in the slot (released); the new one is owned by the slot.
void string(MISocketBuffer* buffer, CCString*& slot);
// A remaining time (now + ms) or an elapsed time (now - ms) as a local time; a wire value so
// large that the sum leaves int64 stops at the int64 limit.
int64_t endTimeAfter(int64_t remaining);
int64_t startTimeBefore(int64_t elapsed);
// Whether every read so far stayed within the bytes.
bool intact(MISocketBuffer* buffer);

// Empties the list, then reads a count and that many records, each made by create (a new
// object, or null when its record was cut short). False when the count cannot fit the bytes
// left or a record fails; the records read before stay.
template <class Create>
bool list(MISocketBuffer* buffer, CCArray* list, int32_t minRecordBytes, Create create)
{
    list->removeAllObjects();
    const int32_t n = count(buffer, minRecordBytes);
    if (n < 0) return false;
    // The count was checked against the bytes left, so room for it is bounded by the reply.
    if (minRecordBytes > 0) ccArrayEnsureExtraCapacity(list->data, static_cast<unsigned int>(n));
    for (int32_t i = 0; i < n; ++i) {
        CCObject* record = create(buffer);
        if (record == nullptr) return false;
        list->addObject(record);
        record->release();
    }
    return true;
}

}  // namespace ModelRead

// Stores value in the slot, retaining it before the old value is released, so the same object
// is safe.
template <class T>
void assignRetained(T*& slot, T* value)
{
    if (slot == value) return;
    if (value != nullptr) static_cast<CCObject*>(value)->retain();
    if (slot != nullptr) static_cast<CCObject*>(slot)->release();
    slot = value;
}
