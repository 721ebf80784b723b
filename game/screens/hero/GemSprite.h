#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class ButtonLabelTTF;
class GearData;
class Item;
class MILabelTTF;
class MISprite;

// One gem socket of a piece of gear: the gem and its effect with a button to take it out, or an
// empty socket with a button to embed one from the inventory.
class GemSprite : public MINode
{
public:
    ~GemSprite() override;
    // Added to the parent. Autoreleased. The slot is one of the gear data's sockets (0 .. gem_max - 1).
    static GemSprite* create(GearData* gear, int slot, const CCRect& relativeRect, int touchPriority, CCNode* parent);

    bool init() override;
    void updateByData() override;
    void onEmbedClicked(CCObject* sender = nullptr);
    void onRemoveClicked(CCObject* sender = nullptr);

    int getSlot() const { return m_slot; }
    // The gem in the socket, or null.
    Item* gem() const;
    MILabelTTF* getNameLabel() const { return m_nameLabel; }
    MILabelTTF* getEffectLabel() const { return m_effectLabel; }
    ButtonLabelTTF* getEmbedButton() const { return m_embedButton; }
    ButtonLabelTTF* getRemoveButton() const { return m_removeButton; }

private:
    GemSprite(GearData* gear, int slot);

    Retained<GearData> m_gear;
    int m_slot;
    CCRect m_iconRect;
    Retained<MISprite> m_icon;
    Retained<MILabelTTF> m_nameLabel;
    Retained<MILabelTTF> m_effectLabel;
    Retained<ButtonLabelTTF> m_embedButton;
    Retained<ButtonLabelTTF> m_removeButton;
};
