#pragma once

#include "model/push/Notice.h"

// A gear-craft material changed: the delta for display, then the craft's new count.
class NoticeGearCraft : public Notice
{
public:
    NoticeGearCraft() : Notice(2) {}

    // int32 delta; int32 gear craft id; then the craft record (int32 id, int32 new count). A
    // craft the player held none of gets an entry.
    bool readFromBuffer(MISocketBuffer* buffer) override;
    virtual int32_t getDelta() const { return m_delta; }

private:
    int32_t m_delta = 0;
};
