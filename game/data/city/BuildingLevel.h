#pragma once

#include "data/city/UpgradeLevel.h"

// One "building_level" of a building; its duration is before the player's build-time reduction.
class BuildingLevel : public UpgradeLevel
{
public:
    BuildingLevel() : UpgradeLevel("BuildingLevel") {}
};
