#pragma once

#include <cstdint>

// A label whose number a timer action can read and move.
class MIActionLabelTimerDelegate
{
public:
    virtual ~MIActionLabelTimerDelegate() = default;
    // Stores the number and shows it in the label's style.
    virtual void setNumber(int64_t value) = 0;
    virtual int64_t getNumber() const = 0;
    virtual void setString(const char* text) = 0;
    // True for the two time styles (milliseconds shown as h:m:s or m:s).
    virtual bool isTimeFormat() const = 0;
};
