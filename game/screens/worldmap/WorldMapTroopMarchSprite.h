#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class MIMenuItemImage;
class PendingOrderTroopMarch;
class WorldMapBackgroundContainer;

// An army on the map, drawn for the phase its march is in: the troop walking (flipped to face
// its way), a spinning gear while it harvests, nothing while it waits at a lair. A tap names the
// owner and, for another player's army, shows its trail.
class WorldMapTroopMarchSprite : public MINode
{
public:
    WorldMapTroopMarchSprite() = default;
    ~WorldMapTroopMarchSprite() override;

    // Keeps the march's order and owner id, covers the rectangle of the container and is added to
    // it at the z-order. Autoreleased.
    static WorldMapTroopMarchSprite* create(PendingOrderTroopMarch* march, const CCRect& relativeRect,
                                            int touchPriority, CCNode* container, int zOrder);

    int32_t getOrderId() const { return m_orderId; }
    int64_t getOwnerId() const { return m_ownerId; }
    // Null while the sprite has no button (harvesting, waiting, nothing drawn).
    MIMenuItemImage* getButton() const { return m_button; }
    // Whether the troop animation faces the other way.
    bool isFlipped() const { return m_flipped; }

    void updateBySecond() override;
    void onTouched(CCObject* sender);

private:
    void setUpForMarch(PendingOrderTroopMarch* march);
    void addTroopAnimation(PendingOrderTroopMarch* march, bool flipped);
    WorldMapBackgroundContainer* getContainer();
    PendingOrderTroopMarch* findMarch();

    int32_t m_orderId = -1;
    int64_t m_ownerId = -1;
    MIMenuItemImage* m_button = nullptr;
    bool m_flipped = false;
};
