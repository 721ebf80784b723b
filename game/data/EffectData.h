#pragma once

#include <cstdint>

#include "core/CCObject.h"

class MISocketBuffer;

// A timed effect the player has now, as the server reports it.
class EffectData : public CCObject
{
public:
    EffectData() = default;

    // int32 type, param and sub-param, then the int64 milliseconds left, which become the end
    // time on the shared clock. False when the buffer ran out (the fields read as the buffer
    // gives them).
    bool readFromBuffer(MISocketBuffer* buffer);

    virtual int32_t getType() const { return m_type; }
    virtual int32_t getParam() const { return m_param; }
    virtual int32_t getSubParam() const { return m_subParam; }
    virtual int64_t getEndTime() const { return m_endTime; }
    // Milliseconds left; 0 once the end time has passed, never negative.
    int64_t getRemainingTime() const;

private:
    int32_t m_type = -1;
    int32_t m_param = 0;
    int32_t m_subParam = 0;
    int64_t m_endTime = 0;
};
