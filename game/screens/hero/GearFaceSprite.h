#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class CCObject;
class MISprite;

// One of the hero's six gear slots on the player sheet: the equipped gear or the slot's
// silhouette, and a lock tag while the stronghold is below the slot's unlock level. A tap opens
// the gear list of the slot, or says which level opens it.
class GearFaceSprite : public MINode
{
public:
    static constexpr int kSlotCount = 6;

    ~GearFaceSprite() override;
    // Added to the parent. Autoreleased.
    static GearFaceSprite* create(int slot, const CCRect& relativeRect, int touchPriority, CCNode* parent);

    bool init() override;
    void updateByData() override;
    void onClicked(CCObject* sender = nullptr);

    int getSlot() const { return m_slot; }
    MISprite* getIcon() const { return m_icon; }
    MISprite* getLock() const { return m_lock; }
    // The stronghold level the slot needs; -1 when the gear data has no entry for the slot, which
    // is logged and treated as open.
    int unlockLevel() const;
    bool isLocked() const;

private:
    explicit GearFaceSprite(int slot) : m_slot(slot) {}

    int m_slot;
    Retained<MISprite> m_icon;
    Retained<MISprite> m_lock;
};
