#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class Building;
class CCSprite;

// One building of the city: its built picture or its not-built picture, chosen by the player's
// level of it on every refresh; a touch opens what the building opens.
class BuildingSprite : public MINode
{
public:
    BuildingSprite() = default;
    ~BuildingSprite() override;

    // Added to the parent with the building's z-order. Autoreleased.
    static BuildingSprite* create(Building* building, const CCRect& relativeRect, int touchPriority, CCNode* parent);

    virtual bool init();
    void updateByData() override;

    Building* getBuilding() const { return m_building; }
    CCSprite* getImageSprite() const { return m_image; }
    CCSprite* getNotBuiltSprite() const { return m_notBuiltImage; }

private:
    void onTouched(CCObject* sender);

    Building* m_building = nullptr;
    int m_lastLevel = -1;
    CCSprite* m_image = nullptr;
    CCSprite* m_notBuiltImage = nullptr;
};
