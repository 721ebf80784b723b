/*
 * Lays out the details of one enemy when the popup is shown: picture and three text lines at the
 * top, a skill heading below and then the skills in two columns. The closing button and the hint
 * at the foot come from the item detail popup, so both popups close the same way. The enemy handed
 * to create() is read in show(), which needs it to be set.
 */
#include "screens/combat/LevelCombatEnemyDetailPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/campaign/CampaignEnemy.h"
#include "data/campaign/CampaignEnemyData.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "data/troops/Troop.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "screens/combat/LevelCombatCampaignEnemySkillSprite.h"
#include "screens/combat/LevelCombatItemDetailPopupLayer.h"
#include "screens/common/TextOf.h"

LevelCombatEnemyDetailPopupLayer::LevelCombatEnemyDetailPopupLayer(CampaignEnemyData* enemy) : m_enemy(enemy)
{
}

LevelCombatEnemyDetailPopupLayer* LevelCombatEnemyDetailPopupLayer::create(CampaignEnemyData* enemy)
{
    auto* popup = new LevelCombatEnemyDetailPopupLayer(enemy);
    popup->autorelease();
    return popup;
}

bool LevelCombatEnemyDetailPopupLayer::show(int argument)
{
    // Nothing is added when the base class refuses to show the popup.
    if (!BrennmarPopupLayer::show(argument)) return false;
    LevelCombatItemDetailPopupLayer::addCloseAnywhere(this);
    CampaignEnemy* kind = m_enemy->getEnemy();
    // An enemy kind the table lacks (the fight's reply names it) is measured as its frame.
    const char* picture = kind != nullptr ? kind->getImage()->getCString() : "frame_wood.png";
    const float a = imageWidthRatio(picture, 0.16f, this);
    // Picture and text share the width between margins of 0.05. With a = 0.2 the picture spans
    // 0.05 to 0.25, the text is d = 0.68 wide, and its centre x = 0.61 makes it span 0.27 to 0.95.
    const float c = a / 2 + 0.05f;
    const float d = 0.9f - a - 0.02f;
    const float x = c + a / 2 + 0.02f + d / 2;
    MISprite::create(picture, CCRect(c, 0.7025f, a, 0.16f), this, 2);
    // The frame goes one layer above the picture, in the same rectangle.
    MISprite::create("frame_wood.png", CCRect(c, 0.7025f, a, 0.16f), this, 3);
    MILabelTTF::create(kind != nullptr ? textOf(kind->getName()) : "", 0.0373f, CCRect(x, 0.7558f, d, 0.0533f), this, 1,
                       0, 1);
    // The enemy's health is what the popup shows as its combat power.
    const std::string power = safeFormat("%s: %s", getString("combat_power"), textOf(formatAmount(m_enemy->getHealth())));
    MILabelTTF::create(power.c_str(), 0.0373f, CCRect(x, 0.7025f, d, 0.0533f), this, 1, 0, 1)
        ->setColor(ccColor3B{255, 204, 17});
    const std::string type = safeFormat("%s:%s", getString("troop_type"), Troop::getTypeName(m_enemy->getParam()));
    MILabelTTF::create(type.c_str(), 0.0373f, CCRect(x, 0.6492f, d, 0.0533f), this, 1, 0, 1)
        ->setColor(ccColor3B{255, 204, 17});
    const float t = imageWidthRatio("bg_text_19.png", 0.065f, this);
    MISprite::create("bg_text_19.png", CCRect(t / 2 + 0.05f, 0.5667f, t, 0.065f), this, 2);
    MILabelTTF::create(getString("skill"), 0.039f, CCRect(t / 2 + 0.05f, 0.5667f, 0.9f * t, 0.065f), this, 1, 1, 1);
    CCArray* skills = m_enemy->getSkills();
    for (unsigned int i = 0; i < skills->count(); ++i) {
        const float rowX = i % 2 == 0 ? 0.27f : 0.73f;
        // The integer division gives two skills the same row. Skill 3 goes to the right column at
        // 0.4442 - 0.17 = 0.2742, beside skill 2 on the left.
        const float rowY = 0.4442f - 0.17f * static_cast<float>(i / 2);
        LevelCombatCampaignEnemySkillSprite::create(static_cast<CampaignEnemySkillData*>(skills->objectAtIndex(i)),
                                                    CCRect(rowX, rowY, 0.44f, 0.16f), getTouchPriority(), this);
    }
    LevelCombatItemDetailPopupLayer::addLongTouchHint(this);
    return true;
}
