#pragma once

#include "model/push/Notice.h"

class EffectData;

// A new item boost; it replaces the player's boost of the same effect type.
class NoticeEffectData : public Notice
{
public:
    NoticeEffectData() : Notice(-1) {}
    ~NoticeEffectData() override;

    bool readFromBuffer(MISocketBuffer* buffer) override;
    virtual EffectData* getEffectData() const { return m_effectData; }

private:
    EffectData* m_effectData = nullptr;
};
