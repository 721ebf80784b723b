#pragma once

#include "framework/ui/MINode.h"

class CampaignSkillRecord;

// One skill as a row of a detail popup: picture, name and description.
namespace LevelCombatSkillRow {

// Placed by the relative rectangle of the parent; framed adds the quality frame over the picture.
MINode* create(CampaignSkillRecord* skill, const char* description, bool framed, const CCRect& relativeRect,
               CCNode* parent);

}  // namespace LevelCombatSkillRow
