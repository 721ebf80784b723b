#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class TiXmlElement;

// A part of the game that opens at a building level, as "feature_unlock.xml" lists it.
class FeatureUnlock : public CCObject
{
public:
    FeatureUnlock() = default;
    ~FeatureUnlock() override;

    // "image", "name" and "feature" are required; false, logged as "FeatureUnlock failed to
    // init", without one. An unknown feature name is logged and kept as -1.
    bool initWithXml(const TiXmlElement* element);

    // Null until read.
    virtual CCString* getImage() const { return m_image; }
    // The display name as written in the file; null until read.
    virtual CCString* getName() const { return m_name; }
    virtual int32_t getFeature() const { return m_feature; }

    // "campaign" 0, "casino" 1, "harvest" 3, "lair" 4, "hostile_player" 5, "alliance" 6, "wonder"
    // 7, "gem_shop" 8, "gear" 9, "forge" 10, "prestige_title" 11, "hero_skill_point" 12,
    // "book_of_leadership" 13, "rally" 14, "embed_rune" 15; -1, logged as "wrong feature:<name>",
    // for anything else.
    static int32_t featureFromName(const char* name);
    // The feature a building's popup needs open: casino (1) for the casino (6), wonder (7) for
    // the wonder (12); -1 for every other building.
    static int32_t featureOfBuilding(int32_t buildingId);

private:
    CCString* m_image = nullptr;
    CCString* m_name = nullptr;
    int32_t m_feature = -1;
};
