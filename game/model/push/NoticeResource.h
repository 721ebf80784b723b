#pragma once

#include "model/push/Notice.h"

// A property changed: the delta for display, then the property update that sets the new value.
class NoticeResource : public Notice
{
public:
    NoticeResource() : Notice(0) {}

    bool readFromBuffer(MISocketBuffer* buffer) override;
    virtual int64_t getDelta() const { return m_delta; }
    virtual int32_t getPropertyId() const { return m_propertyId; }

private:
    int64_t m_delta = 0;
    int32_t m_propertyId = -1;
};
