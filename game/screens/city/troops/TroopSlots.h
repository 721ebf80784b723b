#pragma once

#include "core/math/CCGeometry.h"

class CCArray;
class CCNode;
class CCTableViewCell;
class MIPopupLayer;

// The rows of four troop portraits that the barrack, defence centre and hospital tables share.
namespace TroopSlots {

constexpr int kPerRow = 4;

// Slot i of a row: equal gaps around four frames of the row's height x 0.95.
CCRect slotRect(CCNode* row, int slot);
// One invisible touch target per slot.
void createItems(CCTableViewCell* cell, CCArray* itemNodes);
// Removes the row's children with these tags.
void removeTagged(CCNode* row, const int* tags, int count);
// The popup the node sits in.
MIPopupLayer* popupOf(CCNode* node);

}  // namespace TroopSlots
