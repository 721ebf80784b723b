/*
 * Lays out rows of four portrait slots, fills them with touch items, clears tagged children and
 * finds the popup around a node.
 */
#include "screens/city/troops/TroopSlots.h"

#include "core/CCArray.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIPopupLayer.h"
#include "scene/extensions/CCTableViewCell.h"

namespace TroopSlots {

// With w = 0.2 the gap is (1 - 0.8) / 5 = 0.04, so the slots are centred at 0.14, 0.38, 0.62 and
// 0.86.
CCRect slotRect(CCNode* row, int slot)
{
    const float w = imageWidthRatio("frame_quality_0.png", 0.95f, row);
    const float gap = (1 - kPerRow * w) / (kPerRow + 1);
    return CCRect(gap + w / 2 + static_cast<float>(slot) * (w + gap), 0.5f, w, 0.95f);
}

void createItems(CCTableViewCell* cell, CCArray* itemNodes)
{
    for (int i = 0; i < kPerRow; ++i) {
        MIMenuItemImage* item = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", slotRect(cell, i), cell, nullptr, nullptr);
        if (item != nullptr) itemNodes->addObject(item);
    }
}

// Looks each tag up again until none is left, because several children may share one.
void removeTagged(CCNode* row, const int* tags, int count)
{
    for (int i = 0; i < count; ++i) {
        while (CCNode* child = row->getChildByTag(tags[i])) child->removeFromParentAndCleanup(true);
    }
}

// The search starts at the node itself and gives null when no popup encloses it.
MIPopupLayer* popupOf(CCNode* node)
{
    for (CCNode* up = node; up != nullptr; up = up->getParent()) {
        if (auto* popup = dynamic_cast<MIPopupLayer*>(up)) return popup;
    }
    return nullptr;
}

}  // namespace TroopSlots
