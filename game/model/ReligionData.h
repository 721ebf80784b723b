#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class MISocketBuffer;

// One religion of the player status reply.
class ReligionData : public CCObject
{
public:
    ReligionData() = default;
    ~ReligionData() override;
    static ReligionData* create();

    virtual int32_t getId() const { return m_id; }
    virtual void setId(int32_t id) { m_id = id; }
    virtual int64_t getValue() const { return m_value; }
    CCString* getName() const { return m_name; }

    // int32 id; string name; int64 value.
    bool readFromBuffer(MISocketBuffer* buffer);

    static constexpr int32_t kRecordBytes = 4 + 4 + 8;

private:
    int32_t m_id = -1;
    CCString* m_name = nullptr;
    int64_t m_value = 0;
};
