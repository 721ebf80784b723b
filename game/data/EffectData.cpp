/*
 * Turns the milliseconds left that a server message carries into an absolute end time, so
 * getRemainingTime can count down against the current clock without the buffer.
 */
#include "data/EffectData.h"

#include <climits>

#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"

bool EffectData::readFromBuffer(MISocketBuffer* buffer)
{
    m_type = buffer->readInt32();
    m_param = buffer->readInt32();
    m_subParam = buffer->readInt32();
    const int64_t remaining = buffer->readInt64();
    // A remaining time near the limits saturates instead of overflowing.
    if (__builtin_add_overflow(currentTimeMillis(), remaining, &m_endTime))
        m_endTime = remaining < 0 ? INT64_MIN : INT64_MAX;
    return !buffer->isOverrun();
}

int64_t EffectData::getRemainingTime() const
{
    const int64_t now = currentTimeMillis();
    if (m_endTime <= now) return 0;
    int64_t left = 0;
    // Overflow takes a clock value below zero, because m_endTime is already known to be later than
    // now.
    if (__builtin_sub_overflow(m_endTime, now, &left)) return INT64_MAX;
    return left;
}
