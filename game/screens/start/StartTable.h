#pragma once

#include <initializer_list>

class CCNode;

// What the start-up lists share: rows refilled after their tagged nodes go.
namespace StartTable {

void removeTagged(CCNode* row, std::initializer_list<int> tags);

}  // namespace StartTable
