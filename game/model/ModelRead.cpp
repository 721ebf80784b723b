/*
 * Turns raw wire values into counts, flags, strings and local times for the model's readers.
 * Except for count, the readers here do not report an overrun, so their callers ask intact
 * afterwards.
 */
#include "model/ModelRead.h"

#include <cstdint>

#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"

namespace ModelRead {

int32_t count(MISocketBuffer* buffer, int32_t minRecordBytes)
{
    const int32_t n = buffer->readInt32();
    if (buffer->isOverrun()) return -1;
    if (n <= 0) return 0;
    // The product is taken in 64 bits: 1000000000 records of 8 bytes need 8000000000 bytes, more
    // than an int32 holds.
    const int64_t need = static_cast<int64_t>(n) * (minRecordBytes > 0 ? minRecordBytes : 1);
    return need > buffer->getRemaining() ? -1 : n;
}

bool boolean(MISocketBuffer* buffer)
{
    return buffer->readInt32() == 1;
}

void string(MISocketBuffer* buffer, CCString*& slot)
{
    CCString* text = buffer->readString();
    if (slot != nullptr) slot->release();
    slot = text;
}

int64_t endTimeAfter(int64_t remaining)
{
    int64_t time = 0;
    if (__builtin_add_overflow(currentTimeMillis(), remaining, &time))
        return remaining > 0 ? INT64_MAX : INT64_MIN;
    return time;
}

int64_t startTimeBefore(int64_t elapsed)
{
    int64_t time = 0;
    if (__builtin_sub_overflow(currentTimeMillis(), elapsed, &time)) return elapsed > 0 ? INT64_MIN : INT64_MAX;
    return time;
}

bool intact(MISocketBuffer* buffer)
{
    return !buffer->isOverrun();
}

}  // namespace ModelRead
