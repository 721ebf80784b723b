#pragma once

#include <cstdint>

#include "core/CCObject.h"

// Which socket of which owned piece a gem chosen in the inventory goes into.
class GearGemEmbedParam : public CCObject
{
public:
    GearGemEmbedParam(int32_t gearId, int32_t gemIndex) : m_gearId(gearId), m_gemIndex(gemIndex) {}

    // The owned piece's instance id.
    virtual int32_t getGearId() const { return m_gearId; }
    virtual void setGearId(int32_t gearId) { m_gearId = gearId; }
    virtual int32_t getGemIndex() const { return m_gemIndex; }
    virtual void setGemIndex(int32_t gemIndex) { m_gemIndex = gemIndex; }

private:
    int32_t m_gearId;
    int32_t m_gemIndex;
};
