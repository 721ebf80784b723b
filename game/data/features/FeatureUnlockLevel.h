#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class TiXmlElement;

// The features that open when one building reaches one level.
class FeatureUnlockLevel : public CCObject
{
public:
    FeatureUnlockLevel();
    ~FeatureUnlockLevel() override;

    // "building_id" and "level" are required, then the "feature_unlock" children. False on a
    // missing attribute (logged as "FeatureUnlockLevel failed to init") or a failing feature
    // (logged as "FeatureUnlock failed to init"); the features before it stay.
    bool initWithXml(const TiXmlElement* element);

    virtual int32_t getBuildingId() const { return m_buildingId; }
    virtual int32_t getLevel() const { return m_level; }
    // FeatureUnlocks in file order; never null.
    virtual CCArray* getUnlocks() const { return m_unlocks; }

private:
    int32_t m_buildingId = -1;
    int32_t m_level = 0;
    CCArray* m_unlocks;
};
