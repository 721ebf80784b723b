#pragma once

#include "data/city/UpgradeLevel.h"

// One "research_level" of a research; its duration is before the player's research-time
// reduction.
class ResearchLevel : public UpgradeLevel
{
public:
    ResearchLevel() : UpgradeLevel("ResearchLevel") {}
};
