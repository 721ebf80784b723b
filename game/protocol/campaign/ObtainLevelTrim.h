#pragma once

#include "core/CCArray.h"

// The levels an obtain reply lists are cut down for the campaign detail popup.
namespace ObtainLevelTrim {

constexpr unsigned int kMaxLevels = 8;

// While more than kMaxLevels are left, the first level not cleared today (challenge count 0) goes;
// once every level left has been cleared, the first entry goes once if more than kMaxLevels
// remain. So ten cleared levels keep nine.
template <class LevelRecord>
void trim(CCArray* levels)
{
    while (levels->count() > kMaxLevels) {
        CCObject* uncleared = nullptr;
        for (unsigned int i = 0; i < levels->count() && uncleared == nullptr; ++i) {
            auto* level = static_cast<LevelRecord*>(levels->objectAtIndex(i));
            if (level->getChallengeCount() == 0) uncleared = level;
        }
        if (uncleared == nullptr) break;
        levels->removeObject(uncleared);
    }
    if (levels->count() > kMaxLevels) levels->removeObjectAtIndex(0);
}

}  // namespace ObtainLevelTrim
