/*
 * Builds and refills the widgets that the alliance screens have in common. Positions and sizes are
 * fractions of the parent, so the helpers measure images and texts as ratios before placing them.
 * Player rows work in two steps: createPlayerRow makes the fixed items once under the caller's
 * tags and returns where the name starts, then fillPlayerRow finds them by those tags and needs
 * that same x back. The functions keep no state of their own; what a row must remember is in its
 * tagged children.
 */
#include "screens/social/AllianceScreenParts.h"

#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/VIP.h"
#include "data/VIPCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MILayer.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/common/ScreenText.h"

namespace AllianceScreenParts {

MILabelTTF* label(const char* text, float font, const CCRect& rect, CCNode* parent, int hAlignment,
                  const ccColor3B& colour, bool shadow)
{
    MILabelTTF* made = MILabelTTF::create(text, font, rect, parent, 1, hAlignment, 1);
    made->setColor(colour);
    if (shadow) made->enableShadow();
    return made;
}

ButtonLabelTTF* button(const char* image, const char* key, const CCRect& rect, int touchPriority, CCNode* parent,
                       CCObject* target, SEL_MenuHandler selector, const ccColor3B& colour)
{
    ButtonLabelTTF* made = ButtonLabelTTF::create(image, image, getString(key), rect, touchPriority, parent, target, selector);
    made->setTextColor(colour);
    return made;
}

// Both buttons share one rectangle and the group shows one of them at a time. The selected one has
// no target or handler, so touching the open tab does not call the selector again.
ButtonLabelTTF* addTab(MIRadioGroup* group, const char* key, const CCRect& rect, int touchPriority, CCNode* parent,
                       CCObject* target, SEL_MenuHandler selector)
{
    ButtonLabelTTF* off = ButtonLabelTTF::create("bg_button_0.png", "bg_button_0.png", getString(key), rect, touchPriority,
                                                 parent, target, selector);
    ButtonLabelTTF* on = ButtonLabelTTF::create("bg_button_1.png", "bg_button_1.png", getString(key), rect, touchPriority,
                                                parent, nullptr, nullptr);
    off->setTextColor(kWhite);
    on->setTextColor(kGold);
    for (ButtonLabelTTF* one : {off, on}) one->getLabel()->enableShadow();
    auto* item = new MIRadioGroupItem(on, off);
    group->addItem(item);
    // Gives up the reference that new created, leaving the item to the group.
    item->release();
    return off;
}

void rowBackground(CCNode* cell)
{
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1.0f, 0.95f), CCRect(48, 0, 86, 89), cell, 1);
}

// The picture starts 0.03 from the left edge and the texts 0.02 after it ends: with q = 0.15 its
// centre is 0.105, its right edge 0.18 and the returned x 0.2.
float pictureRow(CCNode* cell, CCRect& pictureRect)
{
    rowBackground(cell);
    const float q = imageWidthRatio("frame_quality_0.png", 0.855f, cell);
    pictureRect = CCRect(q / 2 + 0.03f, 0.5f, q, 0.855f);
    return q + 0.05f;
}

// The child must exist and be a MILabelTTF, as the cast is unchecked. An unchanged text costs a
// comparison and leaves the label alone.
void setTaggedText(CCNode* cell, int tag, const std::string& text)
{
    auto* label = static_cast<MILabelTTF*>(cell->getChildByTag(tag));
    if (text != label->getString()) label->setString(text.c_str());
}

void removeTagged(CCNode* parent, int tag)
{
    if (CCNode* old = parent->getChildByTag(tag)) old->removeFromParentAndCleanup(true);
}

void addAlliancePortraits(MILayer* layer)
{
    // The maximum is itself a valid id, so the loop includes it: a maximum of 7 registers eight
    // images, 0 to 7.
    const int max = GameData::sharedGameData()->getAlliancePortraitIdMax();
    for (int id = 0; id <= max; ++id) layer->addImageResource(safeFormat("face_alliance_%d.png", id).c_str(), false);
}

void toastText(const std::string& text)
{
    ToastSprite::showToast(text.c_str());
}

float barPercent(int64_t value, int64_t need, float whenNoNeed)
{
    // -1 is no next level; a need of 0 would divide by zero.
    if (need == -1 || need == 0) return whenNoNeed;
    // Whole percents only: 50 of 300 is 5000 / 300 = 16, not 16.67. Nothing is clamped, so a value
    // above the need gives more than 100.
    return static_cast<float>(value * 100 / need);
}

// Compares ids and not pointers, so another Player object for the same player also counts. A null
// player is nobody, hence false.
bool isCurrentPlayer(const Player* player)
{
    const Player* me = Player::sharedPlayer();
    return player != nullptr && player->getPlayerId() == me->getPlayerId();
}

// Call it after the name is set, since it measures the label's current text. nameLeft is a
// fraction of the cell's width, while the positions set here are in the cell's own units.
void placeVip(CCNode* cell, MILabelTTF* name, float nameLeft, float font, float height, int tagTag, int digitsTag,
              const Player* player)
{
    CCNode* tag = cell->getChildByTag(tagTag);
    auto* digits = static_cast<MILabelAtlas*>(cell->getChildByTag(digitsTag));
    const VIP* vip = VIPCache::sharedVIPCache()->getVIPForGoldCharged(player->getGoldCharged());
    // Set both ways on each call, because a refilled row may have shown a player with a different
    // VIP state before.
    tag->setVisible(vip != nullptr);
    digits->setVisible(vip != nullptr);
    if (vip == nullptr) return;
    // In a cell 600 wide, a name starting at 0.3 and 0.2 wide ends at 300. A tag 40 wide is then
    // centred at 320, and digits 20 wide at 350.
    const float right = (nameLeft + textWidthRatio(name->getString(), font, height, cell)) * cell->getContentSize().width;
    const float tagWidth = tag->boundingBox().size.width;
    tag->setPositionX(right + tagWidth / 2);
    // The number goes in before the box is measured, so that the width used below is that of the
    // new digits.
    digits->setNumber(vip->getLevel());
    digits->setPositionX(right + tagWidth + digits->boundingBox().size.width / 2);
}

// From left to right: face, level plate, name. With f = 0.15, b9 = 0.08 and a gap of 0.01, the
// plate starts at x = 0.18 and the name at n = 0.27. The face itself is left to fillPlayerRow.
float createPlayerRow(CCNode* cell, const PlayerRowTags& tags, float nameGap)
{
    rowBackground(cell);
    const float f = imageWidthRatio("frame_face.png", 0.76f, cell);
    const float b9 = imageWidthRatio("bg_text_9.png", 0.38f, cell);
    const float b1 = imageWidthRatio("bg_text_1.png", 0.304f, cell);
    const float x = f + 0.03f;
    const float n = x + b9 + nameGap;
    // Starts at the middle of the level plate and is created before it, so the plate covers its
    // left end.
    MISprite::create("bg_text_1.png", CCRect(x + b9 / 2 + b1 / 2, 0.69f, b1, 0.304f), cell, 1);
    MISprite::create("bg_text_9.png", CCRect(x + b9 / 2, 0.69f, b9, 0.38f), cell, 1);
    MILabelTTF::createWithNumber(0, 0.152f, CCRect(x + b9 / 2, 0.69f, b9, 0.38f), cell, 3, 1, 1, 1)->setTag(tags.level);
    // As wide as its text, its left edge at n; each fill keeps that edge where it is.
    label("", 0.1824f, CCRect(n, 0.69f, 0, 0.304f), cell, 0, kWhite, true)->setTag(tags.name);
    const float v = imageWidthRatio("tag_vip.png", 0.2432f, cell);
    // The tag and the digits are only parked at n, hidden; placeVip moves and shows them once a
    // name is known.
    MISprite* vip = MISprite::create("tag_vip.png", CCRect(n, 0.69f, v, 0.2432f), cell, 1);
    vip->setTag(tags.vipTag);
    vip->setVisible(false);
    // The character map is set on the class, not on a label, so it has to be in place before the
    // digits are created.
    MILabelAtlas::setCharMap("char_map_red.png", 34, 52, '0');
    MILabelAtlas* digits = MILabelAtlas::createWithNumber(99, CCRect(n, 0.69f, 0, 0.2432f), cell, 3, 1, 1, 1);
    digits->setTag(tags.vipDigits);
    digits->setVisible(false);
    return n;
}

// The face is made anew on each fill, while the other items are updated in place. The player must
// have a hero, as its level is read without a check.
void fillPlayerRow(CCNode* cell, const PlayerRowTags& tags, float nameLeft, const Player* player, const char* name,
                   float facePosition, int touchPriority)
{
    // Without this, refilling a row would stack a second face on the old one.
    removeTagged(cell, tags.face);
    const float f = imageWidthRatio("frame_face.png", 0.76f, cell);
    Hero* hero = player->getHero();
    HeroFaceSprite::create(hero, CCRect(facePosition, 0.5f, f, 0.76f), touchPriority, cell, nullptr, nullptr,
                           nullptr)
        ->setTag(tags.face);
    static_cast<MILabelTTF*>(cell->getChildByTag(tags.level))->setNumber(hero->getLevel());
    auto* nameLabel = static_cast<MILabelTTF*>(cell->getChildByTag(tags.name));
    ScreenText::setTextKeepingLeftEdge(nameLabel, name);
    // The font and height must stay equal to those createPlayerRow gave the name label; otherwise
    // the measured width is wrong and the VIP tag overlaps the name or drifts from it.
    placeVip(cell, nameLabel, nameLeft, 0.1824f, 0.304f, tags.vipTag, tags.vipDigits, player);
}

}  // namespace AllianceScreenParts
