#pragma once

#include <cstdint>

// A time of day as gettimeofday gives it.
struct CCClockTime
{
    int64_t seconds = 0;
    int32_t microseconds = 0;  // 0 to 999999

    int64_t totalMicroseconds() const { return seconds * 1000000 + microseconds; }
    static CCClockTime fromMicroseconds(int64_t micros);
    bool operator==(const CCClockTime&) const = default;
};

// The clock behind the frame timing (CCTime and the frame pacer). The shared clock is the
// system clock unless a test installs another, which lets tests run frames without sleeping.
class CCClock
{
public:
    virtual ~CCClock() = default;
    virtual CCClockTime now() = 0;
    // Returns once now() has reached the deadline (at once when it already has).
    virtual void sleepUntil(const CCClockTime& deadline) = 0;

    static CCClock* shared();
    // Installs a clock (not owned); null restores the system clock.
    static void setShared(CCClock* clock);
};

// Wall-clock time and real sleeping.
class CCSystemClock : public CCClock
{
public:
    CCClockTime now() override;
    void sleepUntil(const CCClockTime& deadline) override;
};

// A clock that moves only when told to; sleeping moves it straight to the deadline.
class CCManualClock : public CCClock
{
public:
    explicit CCManualClock(CCClockTime start = {1000, 0}) : now_(start) {}
    CCClockTime now() override { return now_; }
    void sleepUntil(const CCClockTime& deadline) override;
    // May move backwards, as a wall clock set by hand does.
    void set(const CCClockTime& time) { now_ = time; }
    void advance(int64_t microseconds)
    {
        now_ = CCClockTime::fromMicroseconds(now_.totalMicroseconds() + microseconds);
    }

private:
    CCClockTime now_;
};
