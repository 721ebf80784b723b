#pragma once

#include "model/map/WorldMapItem.h"

// A resource site: 800001 food, 800002 silver, 800003 ore; the amount is what is left.
class WorldMapItemResource : public WorldMapItem
{
public:
    WorldMapItemResource() : WorldMapItem(1) {}

    // Then int32 property id, int64 amount.
    bool readFromBuffer(MISocketBuffer* buffer) override;
    // Null for a property that is no site.
    const char* getImageName() const override;
    CCString* getTitle() const override;

    virtual int32_t getPropertyId() const { return m_propertyId; }
    virtual int64_t getAmount() const { return m_amount; }
    virtual void setAmount(int64_t amount) { m_amount = amount; }

private:
    int32_t m_propertyId = -1;
    int64_t m_amount = 0;
};
