#include "screens/combat/LevelFloorSlotEnemySprite.h"

#include "core/CCString.h"
#include "data/campaign/CampaignEnemy.h"
#include "data/campaign/CampaignEnemyData.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "framework/MIUtils.h"
#include "framework/ui/AmountSprite.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MISprite.h"

namespace {

const char* typeIcon(int32_t type)
{
    switch (type) {
    case 0: return "tag_monster_mage.png";
    case 1: return "tag_monster_warrior.png";
    case 2: return "tag_monster_ranged.png";
    default: return nullptr;
    }
}

const char* pictureOf(CampaignEnemyData* enemy)
{
    CampaignEnemy* kind = enemy->getEnemy();
    return kind != nullptr && kind->getImage() != nullptr ? kind->getImage()->getCString() : "frame_wood.png";
}

}  // namespace

LevelFloorSlotEnemySprite::LevelFloorSlotEnemySprite(CampaignEnemyData* enemy, int32_t row, int32_t column)
    : m_enemy(enemy), m_row(row), m_column(column)
{
    m_enemy->retain();
}

LevelFloorSlotEnemySprite::~LevelFloorSlotEnemySprite()
{
    m_enemy->release();
}

LevelFloorSlotEnemySprite* LevelFloorSlotEnemySprite::create(CampaignEnemyData* enemy, int32_t row, int32_t column,
                                                             const CCRect& relativeRect, CCNode* parent,
                                                             bool lastOfLevel)
{
    if (enemy == nullptr || parent == nullptr) return nullptr;
    auto* sprite = new LevelFloorSlotEnemySprite(enemy, row, column);
    sprite->autorelease();
    sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
    coverRelativeRect(sprite, relativeRect, parent);
    parent->addChild(sprite, 2);
    sprite->build(lastOfLevel);
    return sprite;
}

void LevelFloorSlotEnemySprite::build(bool lastOfLevel)
{
    const char* frame = lastOfLevel ? "frame_icon.png" : "frame_wood.png";
    m_picture = MISprite::create(pictureOf(m_enemy), CCRect(0.5f, 0.5f, 0.9f, 0.9f), this, 1);
    MISprite::create(frame, CCRect(0.5f, 0.5f, 1.0f, 1.0f), this, 1);
    if (const char* icon = typeIcon(m_enemy->getParam())) {
        const float w = imageWidthRatio(icon, 0.3f, this);
        MISprite::create(icon, CCRect(0.2f * w + 0.08f, 0.85f, w, 0.3f), this, 2);
    }
    m_health = AmountSprite::create(m_enemy->getHealth(), false, true, "char_map_white_frame",
                                    CCRect(0.55f, 0.85f, 0.6f, 0.2f), this, 1);
    const float s = imageWidthRatio("tag_armor.png", 0.3f, this);
    m_shield = MISprite::create("tag_armor.png", CCRect(1 - 0.5f * s, 0.2f, s, 0.3f), this, 2);
    const float c = imageWidthRatio("tag_cooldown.png", 0.3f, this);
    m_countdownIcon = MISprite::create("tag_cooldown.png", CCRect(0.5f * c, 0.2f, c, 0.3f), this, 2);
    MILabelAtlas::setCharMap("char_map_white_frame.png", 17, 22, '-');
    m_countdownLabel = MILabelAtlas::createWithNumber(0, CCRect(0.5f * c, 0.2f, c, 0.2f), this, 3, 1, 1, 0);
    if (m_countdownLabel != nullptr) addChild(m_countdownLabel, 3);
    m_aim = MISprite::create("tag_aim.png", CCRect(0.5f, 0.5f, 1.0f, 1.0f), this, 4);
    if (m_aim != nullptr) m_aim->setVisible(false);
    refreshLook();
}

void LevelFloorSlotEnemySprite::setHealthDisplay(int64_t health)
{
    if (m_health != nullptr) m_health->setAmount(health);
}

void LevelFloorSlotEnemySprite::refreshLook()
{
    if (m_picture != nullptr) {
        MISprite* old = m_picture;
        m_picture = MISprite::create(pictureOf(m_enemy), CCRect(0.5f, 0.5f, 0.9f, 0.9f), this, 1);
        old->removeFromParentAndCleanup(true);
    }
    if (m_shield != nullptr) m_shield->setVisible(m_enemy->hasStatus());
    CampaignEnemySkillData* countdown = m_enemy->findSkill(3);
    if (m_countdownIcon != nullptr) m_countdownIcon->setVisible(countdown != nullptr);
    if (auto* label = dynamic_cast<MILabelAtlas*>(m_countdownLabel.get())) {
        label->setVisible(countdown != nullptr);
        if (countdown != nullptr) label->setNumber(countdown->getCountdown());
    }
    setHealthDisplay(m_enemy->getHealth());
}

void LevelFloorSlotEnemySprite::showAim(bool shown)
{
    if (m_aim != nullptr) m_aim->setVisible(shown);
}
