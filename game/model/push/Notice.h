#pragma once

#include <cstdint>

#include "core/CCObject.h"

class MISocketBuffer;

// One change of the player's holdings as a reply reports it: read and applied to the current
// player at once, kept for display.
class Notice : public CCObject
{
public:
    // A new notice (reference count 1, owned by the caller), already applied; null, logged, when
    // the wire type is unknown or the record is cut short. The message must then be dropped:
    // its remaining length is unknown.
    static Notice* createFromBuffer(MISocketBuffer* buffer);

    // Reads the kind's fields and applies them; false when cut short (nothing applied then).
    virtual bool readFromBuffer(MISocketBuffer* buffer) = 0;
    virtual int32_t getType() const { return m_type; }
    virtual void setType(int32_t type) { m_type = type; }

protected:
    explicit Notice(int32_t type) : m_type(type) {}

private:
    int32_t m_type;
};
