#include "screens/start/StartTable.h"

#include <cmath>

#include "framework/ui/MITableView.h"

namespace StartTable {

bool init(MITableView* table, int tag, const CCRect& relativeRect, float visibleRows, int touchPriority,
          CCNode* parent)
{
    table->setTag(tag);
    table->setTouchPriority(touchPriority);
    const int rows = static_cast<int>(std::ceil(visibleRows));
    if (!table->initWithParams(relativeRect, rows, parent, 1, 1, 1, 0)) return false;
    parent->addChild(table);
    return true;
}

CCSize rowSize(const CCSize& view, float visibleRows)
{
    return CCSize(view.width, visibleRows > 0 ? view.height / visibleRows : view.height);
}

void removeTagged(CCNode* row, std::initializer_list<int> tags)
{
    for (int tag : tags) {
        while (CCNode* node = row->getChildByTag(tag)) node->removeFromParentAndCleanup(true);
    }
}

}  // namespace StartTable
