#pragma once

#include <cstdint>
#include <vector>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class CCArray;
class PendingOrderTroopMarch;
class WorldMap;
class WorldMapItemSprite;
class WorldMapTroopMarchSprite;
class WorldMapTroopTrailSprite;

// The scrolled content of the world map: the block backgrounds, a pool of cell sprites bound to
// the cells in view, the march sprites and their trails. The cell at display origin + (i, j) has
// its top-left corner at (j x cell width, height - i x cell height).
class WorldMapBackgroundContainer : public MINode
{
public:
    WorldMapBackgroundContainer() = default;
    ~WorldMapBackgroundContainer() override;

    // Retains the window; covers the rectangle of the parent, not added: the scroll view takes it.
    // Autoreleased.
    static WorldMapBackgroundContainer* create(WorldMap* worldMap, const CCRect& relativeRect, int touchPriority,
                                               CCNode* parent);

    virtual bool init();

    WorldMap* getWorldMap() const { return m_worldMap; }
    int32_t getSelectedOrderId() const { return m_selectedOrderId; }
    int64_t getSelectedOwnerId() const { return m_selectedOwnerId; }
    void setSelection(int32_t orderId, int64_t ownerId)
    {
        m_selectedOrderId = orderId;
        m_selectedOwnerId = ownerId;
    }
    // Another player's march was tapped: the trail moves from the last selected one to it.
    void selectForeignMarch(PendingOrderTroopMarch* march);
    // Any scroll drops the selection and its trail.
    void clearSelection();

    // Width and height of one item cell in fractions of the container.
    float getItemWidth() const { return m_itemWidth; }
    float getItemHeight() const { return m_itemHeight; }

    void addTroopMarch(PendingOrderTroopMarch* march);
    void removeTroopMarch(PendingOrderTroopMarch* march);
    void onTroopMoveEnd(CCNode* sprite);
    void addTroopTrail(PendingOrderTroopMarch* march);
    void removeTroopTrail(PendingOrderTroopMarch* march);
    void addAllTrails();
    // Every sprite back to the pool; marches and trails gone.
    void clearAll();
    // Binds pooled sprites to the cells in view and frees those of cells gone from view; drops
    // the sprites of marches gone.
    void syncItemSprites();
    // A pooled sprite already labelled with the owner's name, else any pooled one; a new one when
    // the pool is empty.
    WorldMapItemSprite* takeItemSprite(const char* ownerName);

    CCArray* getItemSprites() const { return m_itemSprites; }
    CCArray* getFreeItemSprites() const { return m_freeItemSprites; }
    CCArray* getMarchSprites() const { return m_marchSprites; }
    CCArray* getTrailSprites() const { return m_trailSprites; }

    // The part of the leg (cells: x column, y row) inside the rectangle of cells, as leg
    // parameters from and to. A leg that crosses no edge counts whole.
    static void clipLeg(const CCPoint& start, const CCPoint& end, const CCRect& window, float& from, float& to);

private:
    // The point of a cell position in fractions of the container.
    CCPoint relativePointOf(const CCPoint& cell) const;
    WorldMapItemSprite* newItemSprite();
    void playBattle(const CCPoint& place, float iconHeight);
    void removeFirst(CCArray* sprites, int32_t orderId, int64_t ownerId, bool marches);

    WorldMap* m_worldMap = nullptr;
    int32_t m_selectedOrderId = -1;
    int64_t m_selectedOwnerId = -1;
    float m_itemWidth = 0;
    float m_itemHeight = 0;
    CCArray* m_trailSprites = nullptr;
    CCArray* m_marchSprites = nullptr;
    CCArray* m_freeItemSprites = nullptr;
    CCArray* m_itemSprites = nullptr;
    // Reused by the walks of every scrolled frame, so that a steady scroll allocates nothing.
    std::vector<WorldMapItemSprite*> m_itemWalk;
    std::vector<WorldMapTroopMarchSprite*> m_marchWalk;
    std::vector<WorldMapTroopTrailSprite*> m_trailWalk;
};
