/*
 * Shows an enemy's record as a set of pictures and labels over one cell and brings them up to date
 * as the record changes. Most parts are created once in build and then only shown, hidden or
 * renumbered, so the refresh methods can use them without a null check; the skill tip is the
 * exception. The record has to change before a refresh is called, but the moment it is read
 * differs: the delayed health and shield refreshes read it when the delay ends, while shackle,
 * countdown and skill tip read it at the call. A touch goes the other way, to the rules, and the
 * time they return is added to the animation time.
 */
#include "screens/combat/LevelFloorSlotEnemySprite.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "data/campaign/CampaignEnemy.h"
#include "data/campaign/CampaignEnemyData.h"
#include "data/campaign/CampaignEnemySkill.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "framework/MIUtils.h"
#include "framework/ui/AmountSprite.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MISprite.h"
#include "scene/CCSpriteFrame.h"
#include "scene/CCSpriteFrameCache.h"
#include "scene/actions/CCCallFunc.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/actions/CCHide.h"
#include "scene/actions/CCRemoveSelf.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"
#include "scene/actions/CCScaleBy.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCShow.h"
#include "scene/actions/CCSpawn.h"
#include "model/campaign/FloorCombatData.h"
#include "screens/combat/LevelCombatMainLayer.h"
#include "screens/combat/LevelCombatPictures.h"
#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelFloorSprite.h"

namespace {

// Types outside 0 to 2 have no icon; build then leaves it out and sizes the countdown icon by its
// own width.
const char* typeIcon(int32_t type)
{
    switch (type) {
    case 0: return "tag_monster_mage.png";
    case 1: return "tag_monster_warrior.png";
    case 2: return "tag_monster_ranged.png";
    default: return nullptr;
    }
}

// The kind's picture; none for a kind the enemy table does not hold.
const char* pictureOf(CampaignEnemyData* enemy)
{
    // An empty name stands for no picture, so showPolymorph can test the first character without a
    // null check.
    CampaignEnemy* kind = enemy->getEnemy();
    return kind != nullptr && kind->getImage() != nullptr ? kind->getImage()->getCString() : "";
}

// A value the health display takes when its time comes.
class HealthShown : public CCObject
{
public:
    // The sprite runs the action that holds this, so it outlives it.
    HealthShown(LevelFloorSlotEnemySprite* sprite, int64_t health) : m_sprite(sprite), m_health(health) {}
    // The selector takes no arguments, so the value travels in this object.
    void show() { m_sprite->setHealthDisplay(m_health); }

private:
    LevelFloorSlotEnemySprite* m_sprite;
    int64_t m_health;
};

}  // namespace

LevelFloorSlotEnemySprite::LevelFloorSlotEnemySprite(CampaignEnemyData* enemy, int32_t row, int32_t column,
                                                     LevelFloorSprite* floor)
    : m_enemy(enemy), m_row(row), m_column(column), m_floor(floor)
{
    // The record is held by a raw pointer, so this reference keeps it alive until the destructor
    // releases it.
    m_enemy->retain();
}

LevelFloorSlotEnemySprite::~LevelFloorSlotEnemySprite()
{
    m_enemy->release();
}

LevelFloorSlotEnemySprite* LevelFloorSlotEnemySprite::create(CampaignEnemyData* enemy, int32_t row, int32_t column,
                                                             const CCRect& relativeRect, LevelFloorSprite* parent,
                                                             bool lastOfLevel)
{
    auto* sprite = new LevelFloorSlotEnemySprite(enemy, row, column, parent);
    sprite->autorelease();
    sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Gives the node its size from the floor and must come before build, whose ratios are measured
    // against that size.
    coverRelativeRect(sprite, relativeRect, parent);
    parent->addChild(sprite, 2);
    sprite->build(lastOfLevel);
    return sprite;
}

void LevelFloorSlotEnemySprite::touched(CCObject*)
{
    LevelCombatRules& rules = m_floor->getRules();
    // The slot is looked up at the touch, and the time the attack returns is passed straight on.
    rules.addAnimationTime(rules.attackEnemy(rules.floor()->getSlot(m_row, m_column)));
}

void LevelFloorSlotEnemySprite::longTouched(CCObject*)
{
    m_floor->getScene()->showEnemyDetail(m_enemy);
}

void LevelFloorSlotEnemySprite::build(bool lastOfLevel)
{
    const char* frame = lastOfLevel ? "frame_icon.png" : "frame_wood.png";
    // The full cell width is used and the height follows the frame's proportions; 1 stands in when
    // no usable ratio comes back.
    float h = imageHeightRatio(frame, 1.0f, this);
    if (h <= 0) h = 1.0f;
    m_pictureRect = CCRect(0.5f, 0.5f, 1.0f, h);
    // Created before the frame so that it lies beneath it; showPolymorph later swaps only this
    // sprite's image.
    m_picture = MISprite::create(pictureOf(m_enemy), m_pictureRect, this, 1);
    MISprite::create(frame, m_pictureRect, this, 1);
    const char* icon = typeIcon(m_enemy->getParam());
    const float c = imageWidthRatio("tag_cooldown.png", 0.55f, this);
    // The type icon's width also sizes the countdown icon; without a type icon, its own.
    const float w = icon != nullptr ? imageWidthRatio(icon, 0.55f, this) : c;
    // The centre depends on the icon's width so that it overhangs the corner: with w = 0.5 it sits
    // at 0.1 and reaches from -0.15 to 0.35.
    if (icon != nullptr) MISprite::create(icon, CCRect(0.2f * w, 0.945f, w, 0.55f), this, 1);
    m_health = AmountSprite::create(m_enemy->getHealth(), false, true, "char_map_white_frame",
                                    CCRect(0.3f * w, 0.89f, 1.0f, 0.23f), this, 1);
    const float s = imageWidthRatio("tag_armor.png", 0.42f, this);
    // Overhangs the right edge in the same way: with s = 0.4 the centre is 0.888 and the icon ends
    // at 1.088.
    m_shield = MISprite::create("tag_armor.png", CCRect(1 - 0.28f * s, 0.8824f, s, 0.42f), this, 1);
    m_shield->setVisible(m_enemy->hasStatus());
    // The one part that may be missing: m_skillTip stays null without a usable thumbnail, so later
    // code has to test it.
    if (const char* tip = skillTipImage())
        m_skillTip = MISprite::create(tip, CCRect(0.1f, 0.1f, imageWidthRatio("frame_wood.png", 0.35f, this), 0.35f),
                                      this, 1);
    CampaignEnemySkillData* countdown = m_enemy->findSkill(3);
    m_countdownIcon = MISprite::create("tag_cooldown.png", CCRect(1 - 0.3f * c, 0.168f, w, 0.55f), this, 1);
    m_countdownIcon->setVisible(countdown != nullptr);
    MILabelAtlas::setCharMap("char_map_white_frame.png", 17, 22, '-');
    // Kept for refreshCountdown, which lands its copy on the same spot.
    m_countdownRect = CCRect(1 - 0.3f * c, 0.168f, 1.0f, 0.23f);
    m_countdownLabel = MILabelAtlas::createWithNumber(countdown != nullptr ? countdown->getCounterA() : 0,
                                                      m_countdownRect, this, 3, 1, 1, 1);
    m_countdownLabel->setVisible(countdown != nullptr);
    m_aim = MISprite::create("tag_aim.png", m_pictureRect, this, 1);
    m_aim->setVisible(false);
    // As much of the frame's height as its picture has of the frame picture's.
    const float framePixels = LevelCombatPictures::pixelHeightOf(frame);
    const float shacklePixels = LevelCombatPictures::pixelHeightOf("tag_ice_shackle.png");
    // With h = 1.2, a 120 pixel shackle and a 160 pixel frame give 0.9. If the frame's pixel
    // height is unknown, the shackle is as tall as the frame.
    const float shackleHeight = framePixels > 0 ? h * shacklePixels / framePixels : h;
    m_shackle = MISprite::create(
        "tag_ice_shackle.png",
        CCRect(0.5f, 0.5f, imageWidthRatio("tag_ice_shackle.png", shackleHeight, this), shackleHeight), this, 1);
    // Matches m_shackled, which starts false, so an enemy that is already marked gets its shackle
    // at the first refreshShackle.
    m_shackle->setVisible(false);
}

const char* LevelFloorSlotEnemySprite::skillTipImage() const
{
    CCArray* skills = m_enemy->getSkills();
    // The order of the skills decides: the first one that passes both tests below gives the tip. A
    // null list ends the loop at once.
    for (unsigned int i = 0; skills != nullptr && i < skills->count(); ++i) {
        auto* data = static_cast<CampaignEnemySkillData*>(skills->objectAtIndex(i));
        CampaignEnemySkill* skill = data->getSkill();
        CCString* thumbnail = skill != nullptr ? skill->getThumbnail() : nullptr;
        // Skips a skill with no table entry, no thumbnail or an empty thumbnail name.
        if (thumbnail == nullptr || *thumbnail->getCString() == '\0') continue;
        // A resurrection shows only while it has a life left.
        if (data->getSkillId() == 1 && data->getCountdown() <= 0) continue;
        // The characters belong to the skill's string, so callers use the pointer at once and do
        // not keep it.
        return thumbnail->getCString();
    }
    return nullptr;
}

void LevelFloorSlotEnemySprite::setHealthDisplay(int64_t health)
{
    m_health->setAmount(health);
}

void LevelFloorSlotEnemySprite::showHealthFrom(int64_t health, float delay)
{
    // Without a delay the value is shown before this returns, not on a later action step.
    if (delay <= 0) {
        setHealthDisplay(health);
        return;
    }
    // Each call carries its own value, so several can wait together: 30 due at 0.2 and 25 due at
    // 0.6 appear in turn, whatever the record holds by then.
    auto* shown = new HealthShown(this, health);
    runAction(CCSequence::createWithTwoActions(CCDelayTime::create(delay),
                                               CCCallFunc::create(shown, callfunc_selector(HealthShown::show))));
    // CCCallFunc retains its target, so the reference from new can go; the object then lives as
    // long as the action.
    shown->release();
}

void LevelFloorSlotEnemySprite::refreshHealth()
{
    setHealthDisplay(m_enemy->getHealth());
}

void LevelFloorSlotEnemySprite::refreshHealthFrom(float delay)
{
    // Runs as an action even for a delay of 0, so the display changes on a later step and not
    // within this call.
    runAction(CCSequence::createWithTwoActions(
        CCDelayTime::create(delay), CCCallFunc::create(this, callfunc_selector(LevelFloorSlotEnemySprite::refreshHealth))));
}

void LevelFloorSlotEnemySprite::refreshShield()
{
    m_shield->setVisible(m_enemy->hasStatus());
}

void LevelFloorSlotEnemySprite::refreshShieldFrom(float delay)
{
    if (delay <= 0) {
        refreshShield();
        return;
    }
    runAction(CCSequence::createWithTwoActions(
        CCDelayTime::create(delay), CCCallFunc::create(this, callfunc_selector(LevelFloorSlotEnemySprite::refreshShield))));
}

float LevelFloorSlotEnemySprite::refreshShackle(float delay)
{
    const bool marked = m_enemy->hasMark();
    // Compared with where the shackle is headed, not with its visibility. A second call during the
    // delay with the same mark returns 0 and leaves the waiting change alone.
    if (marked == m_shackled) return 0;
    m_shackled = marked;
    // Drops a show or hide still waiting, which could otherwise run after the newer one and leave
    // the wrong state.
    m_shackle->stopAllActions();
    // The cast gives both branches a common type, since CCShow and CCHide are unrelated siblings
    // below it.
    m_shackle->runAction(CCSequence::createWithTwoActions(
        CCDelayTime::create(delay), marked ? static_cast<CCFiniteTimeAction*>(CCShow::create()) : CCHide::create()));
    return kShackleSeconds;
}

void LevelFloorSlotEnemySprite::refreshCountdown(float delay)
{
    CampaignEnemySkillData* countdown = m_enemy->findSkill(3);
    // With the skill gone there is no number to land, so the label just disappears after the
    // delay.
    if (countdown == nullptr) {
        m_countdownLabel->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(delay), CCHide::create()));
        return;
    }
    m_countdownLabel->setNumber(countdown->getCountdown());
    m_countdownLabel->setVisible(true);
    MILabelAtlas::setCharMap("char_map_white_frame.png", 17, 22, '-');
    MILabelAtlas* landing = MILabelAtlas::createWithNumber(countdown->getCountdown(), m_countdownRect, this, 3, 1, 1, 1);
    // Ten times the size now, and the 0.1 of the scale action brings it back: a scale of 0.4
    // starts at 4 and ends at 0.4.
    landing->setScaleX(landing->getScaleX() * 10);
    landing->setScaleY(landing->getScaleY() * 10);
    landing->setOpacity(0);
    // Hidden until the delay has run; the zero opacity then lets the fade start from nothing.
    landing->setVisible(false);
    landing->runAction(CCSequence::create(
        CCDelayTime::create(delay), CCShow::create(),
        CCSpawn::createWithTwoActions(CCScaleBy::create(kCountdownLandSeconds, 0.1f), CCFadeIn::create(kCountdownLandSeconds)),
        CCRemoveSelf::create(true), nullptr));
}

void LevelFloorSlotEnemySprite::refreshSkillTip(float delay)
{
    // Nothing to do without a tip, with one already hidden, or while some skill still qualifies. A
    // resurrection whose countdown is 0 no longer does, so an enemy with only that skill loses its
    // tip.
    if (m_skillTip == nullptr || !m_skillTip->isVisible() || skillTipImage() != nullptr) return;
    m_skillTip->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(delay), CCHide::create()));
}

void LevelFloorSlotEnemySprite::showPolymorph()
{
    // The new kind's picture takes the old one's place under the frame.
    const char* image = pictureOf(m_enemy);
    // An empty name hides the picture. Otherwise a loaded sprite frame is preferred to a texture
    // of its own, and if neither is found the old image stays.
    if (*image == '\0') {
        m_picture->setVisible(false);
    } else if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(image)) {
        m_picture->setDisplayFrame(frame);
    } else if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(image)) {
        m_picture->setTexture(texture);
        // setTexture leaves the sprite's texture rectangle as it was, so without this the old
        // picture's region would be cut from the new texture.
        m_picture->setTextureRect(CCRect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
    }
    const CCSize& own = m_picture->getContentSize();
    // The new image may have another size, so the scale is worked out again to fill the same
    // rectangle: a share of 1 on a node 120 wide with an image 60 wide gives 2. The test avoids
    // dividing by zero.
    if (own.width > 0 && own.height > 0) {
        m_picture->setScaleX(m_pictureRect.size.width * getContentSize().width / own.width);
        m_picture->setScaleY(m_pictureRect.size.height * getContentSize().height / own.height);
    }
    setHealthDisplay(m_enemy->getHealth());
    m_countdownIcon->setVisible(false);
    // Its number goes with it: the new kind has no countdown, so nothing would ever move it again.
    m_countdownLabel->setVisible(false);
    // No tip when the enemy had no skill with a thumbnail.
    if (m_skillTip != nullptr) m_skillTip->setVisible(false);
}

void LevelFloorSlotEnemySprite::showAim(bool shown)
{
    // Ends an earlier turn first, so repeated calls do not leave several running and a hidden mark
    // stands still. The angle reached is kept.
    m_aim->stopAllActions();
    m_aim->setVisible(shown);
    if (shown) m_aim->runAction(CCRepeatForever::create(CCRotateBy::create(kAimTurnSeconds, 360)));
}
