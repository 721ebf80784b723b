#pragma once

class CampaignSkillRecord;
class CCNode;

// What the two skill rows of the detail popups draw: picture, name and description.
namespace LevelCombatSkillRow {

// Into the row's own size; framed adds the quality frame over the picture.
void fill(CCNode* row, CampaignSkillRecord* skill, const char* description, bool framed);

}  // namespace LevelCombatSkillRow
