#pragma once

#include "model/push/Notice.h"

class GearData;

// A new piece of gear, appended to the player's gear (the equipped-first order returns with the
// next full gear read).
class NoticeGear : public Notice
{
public:
    NoticeGear() : Notice(-1) {}
    ~NoticeGear() override;

    bool readFromBuffer(MISocketBuffer* buffer) override;
    virtual GearData* getGearData() const { return m_gearData; }

private:
    GearData* m_gearData = nullptr;
};
