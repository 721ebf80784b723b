#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class CCSprite;
class MILabelAtlas;
class MILabelTTF;
class MISprite;
class WorldMap;
class WorldMapItem;

// One pooled cell of the world map: a city, resource site, lair, camp or vacant land, bound to a
// world cell by row and column and drawn from the window's item there. A tap opens the cell's
// popup or asks the server about its owner. Popups of the map it opens by class name:
// "MapItemEmptyLandPopupLayer", "MapItemResourcePopupLayer", "MapItemLairPopupLayer" (object the
// item) and "ArmyListPopupLayer" (value 0).
class WorldMapItemSprite : public MINode
{
public:
    static constexpr int32_t kHarvestFeature = 3;
    static constexpr int32_t kLairFeature = 4;
    static constexpr int32_t kGemShopFeature = 8;
    // The lair that also waits for the gem shop.
    static constexpr int32_t kGemShopLairId = 1;

    WorldMapItemSprite() = default;
    ~WorldMapItemSprite() override;

    // Covers the rectangle of the parent (the map container) and is added to it. Autoreleased.
    static WorldMapItemSprite* create(const CCRect& relativeRect, int touchPriority, CCNode* parent);

    virtual bool init();
    // Draws the bound cell from the container's window.
    void refresh();
    // Keeps the protection marks current.
    void updateBySecond() override;
    void onTouched(CCObject* sender);

    int32_t getRow() const { return m_row; }
    int32_t getColumn() const { return m_column; }
    void bind(int32_t row, int32_t column)
    {
        m_row = row;
        m_column = column;
    }
    // The text the owner label shows; empty without a label.
    const char* getOwnerText();

    CCSprite* getCellImage() const;
    CCSprite* getShield() const;
    CCSprite* getScoutMark() const;
    CCSprite* getLevelBadge() const;
    MILabelAtlas* getLevelNumber() const { return m_levelNumber; }
    MILabelTTF* getOwnerLabel() const { return m_ownerLabel; }
    MISprite* getNamePlate() const { return m_namePlate; }

private:
    WorldMap* getWorldMap();
    WorldMapItem* getItem();
    void showMarks(WorldMapItem* item);
    void drawOwner(WorldMapItem* item);
    void dropOwnerDecor();

    int32_t m_row = -1;
    int32_t m_column = -1;
    MISprite* m_cellImage = nullptr;
    MISprite* m_shield = nullptr;
    MISprite* m_scoutMark = nullptr;
    MISprite* m_scoutGlow = nullptr;
    MISprite* m_levelBadge = nullptr;
    MILabelAtlas* m_levelNumber = nullptr;
    MILabelTTF* m_ownerLabel = nullptr;
    MISprite* m_flag = nullptr;
    MISprite* m_namePlate = nullptr;
};
