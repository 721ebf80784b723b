#pragma once

#include "model/push/Notice.h"

// An item count changed: the delta for display, then the item's new count.
class NoticeItem : public Notice
{
public:
    NoticeItem() : Notice(1) {}

    // int32 delta; int32 item id, int32 new count.
    bool readFromBuffer(MISocketBuffer* buffer) override;
    virtual int32_t getDelta() const { return m_delta; }

private:
    int32_t m_delta = 0;
};
