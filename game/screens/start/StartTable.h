#pragma once

#include <initializer_list>

#include "core/math/CCGeometry.h"

class CCNode;
class MITableView;

// What the start-up lists share: one item a row, vertical, one selection, rows sized by a
// possibly fractional number of visible rows, and rows refilled after their tagged nodes go.
namespace StartTable {

// Sets the tag and touch priority, lays the table out in the parent and adds it.
bool init(MITableView* table, int tag, const CCRect& relativeRect, float visibleRows, int touchPriority,
          CCNode* parent);
CCSize rowSize(const CCSize& view, float visibleRows);
void removeTagged(CCNode* row, std::initializer_list<int> tags);

}  // namespace StartTable
