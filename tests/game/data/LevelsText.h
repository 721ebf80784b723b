#pragma once

#include <string>

#include "core/CCArray.h"
#include "data/city/UpgradeLevel.h"

// A fingerprint of building or research levels: each level's number, time and its counts of
// costs, effects and prerequisite groups.
inline std::string levelsText(CCArray* levels)
{
    std::string text = "[";
    for (unsigned int i = 0; i < levels->count(); ++i) {
        auto* level = static_cast<UpgradeLevel*>(levels->objectAtIndex(i));
        text += std::to_string(level->getLevel()) + ":" + std::to_string(level->getDuration()) + "/" +
                std::to_string(level->getCosts()->count()) + "/" +
                std::to_string(level->getEffects()->count()) + "/" +
                std::to_string(level->getPrerequisiteGroups()->count()) + " ";
    }
    return text + "]";
}
