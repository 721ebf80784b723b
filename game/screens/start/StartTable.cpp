/*
 * Empties a list row for refilling by removing every child under each given tag.
 */
#include "screens/start/StartTable.h"

#include "scene/CCNode.h"

namespace StartTable {

void removeTagged(CCNode* row, std::initializer_list<int> tags)
{
    for (int tag : tags) {
        while (CCNode* node = row->getChildByTag(tag)) node->removeFromParentAndCleanup(true);
    }
}

}  // namespace StartTable
