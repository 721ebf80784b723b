/*
 * Draws a skill row in fractions of the row's size, with the picture on the left and the name
 * above the description on the right.
 */
#include "screens/combat/LevelCombatSkillRow.h"

#include "core/CCString.h"
#include "data/campaign/CampaignSkillRecord.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "screens/common/TextOf.h"

namespace LevelCombatSkillRow {

void fill(CCNode* row, CampaignSkillRecord* skill, const char* description, bool framed)
{
    // The frame's image sets the width even when unframed, so both kinds of row align.
    const float a = imageWidthRatio("frame_quality_0.png", 1.0f, row);
    // Rects are given by their centre: with a = 0.2, b is 0.77 and the text spans 0.23 to 1.
    const float b = 1 - a - 0.03f;
    MISprite::create(skill->getImage()->getCString(), CCRect(a / 2, 0.5f, a, 1.0f), row, 1);
    if (framed) MISprite::create("frame_quality_0.png", CCRect(a / 2, 0.5f, a, 1.0f), row, 1);
    MILabelTTF::create(textOf(skill->getName()), 0.225f, CCRect(a + 0.03f + b / 2, 0.85f, b, 0.3f), row, 1, 0, 1);
    MILabelTTF::create(description, 0.21f, CCRect(a + 0.03f + b / 2, 0.35f, b, 0.7f), row, 1, 0, 0)
        ->setColor(ccColor3B{255, 204, 17});
}

}  // namespace LevelCombatSkillRow
