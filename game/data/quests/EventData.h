#pragma once

#include <cstdint>

#include "core/CCObject.h"

class Event;
class MISocketBuffer;

// The live state of one event as the server sends it.
class EventData : public CCObject
{
public:
    EventData() = default;
    ~EventData() override;

    // int32 event id, int32 claimable (set only when 1), int64 value1, value2 and value3. An id
    // the cache does not hold (an event filtered out, say) leaves no event. False when the
    // buffer ran out.
    bool readFromBuffer(MISocketBuffer* buffer);

    // Null when the server named an event this build does not have.
    virtual Event* getEvent() const { return m_event; }
    virtual void setEvent(Event* event);
    virtual bool isClaimable() const { return m_claimable; }
    virtual int64_t getValue1() const { return m_value1; }
    virtual int64_t getValue2() const { return m_value2; }
    virtual int64_t getValue3() const { return m_value3; }

    // For a gold card not yet claimable with value2 above 0: the "day_remain" text with the days
    // left (value2 - value1) and value2, or the days left alone when the text has one number;
    // "" otherwise.
    const char* getRemainingDaysText() const;

private:
    Event* m_event = nullptr;
    bool m_claimable = false;
    int64_t m_value1 = 0;
    int64_t m_value2 = 0;
    int64_t m_value3 = 0;
};
