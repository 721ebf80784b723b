/*
 * Builds and refills the part of a list cell that shows a player. build() makes the level box,
 * name, VIP tag and VIP digits once and marks the changing ones with the caller's tags; fill()
 * finds them again by those tags, so nothing is stored between the calls. Both need the same Tags,
 * and build() has to come first, since fill() uses what it finds without a null test.
 */
#include "screens/social/PlayerRow.h"

#include "data/VIP.h"
#include "data/VIPCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "screens/common/ScreenText.h"
#include "screens/social/SocialLook.h"

namespace {

constexpr float kNameFont = 0.2128f;

// The drawn width: the content size leaves the node's own scale out, so it is multiplied in here.
float widthOf(CCNode* node)
{
    return node->getContentSize().width * node->getScaleX();
}

}  // namespace

namespace PlayerRow {

float build(CCNode* cell, float levelX, float y, const Tags& tags, Order order)
{
    const float g = imageWidthRatio("bg_text_9.png", 0.38f, cell);
    const float t = imageWidthRatio("bg_text_1.png", 0.304f, cell);
    const float v = imageWidthRatio("tag_vip.png", 0.2432f, cell);
    // Centred half its width right of levelX, so the strip's left end lies exactly under the
    // centre of the level box.
    const auto strip = [&] { MISprite::create("bg_text_1.png", CCRect(levelX + t / 2, y, t, 0.304f), cell, 1); };
    if (order == Order::kStripFirst) strip();
    MISprite::create("bg_text_9.png", CCRect(levelX, y, g, 0.38f), cell, 1);
    if (order == Order::kLevelBoxFirst) strip();
    // Over both: the strip starts at the box's centre, under the number.
    MILabelTTF::createWithNumber(0, 0.19f, CCRect(levelX, y, g, 0.38f), cell, 3, 1, 1, 1)->setTag(tags.level);
    // The name starts just past the box: with levelX 0.1 and g 0.08 it starts at 0.1 + 0.04 + 0.03
    // = 0.17.
    const float n = levelX + g / 2 + 0.03f;
    // A box no wider than its text, so that its left edge can be kept where it was.
    MILabelTTF* name =
        SocialLook::label("", kNameFont, CCRect(n, y, 0, 0.304f), cell, 0, 1, SocialLook::kWhite);
    name->enableShadow();
    name->setTag(tags.name);
    MISprite* vipTag = MISprite::create("tag_vip.png", CCRect(n, y, v, 0.2432f), cell, 1);
    vipTag->setVisible(false);
    vipTag->setTag(tags.vipTag);
    MILabelAtlas::setCharMap("char_map_red.png", 34, 52, '0');
    MILabelAtlas* digits = MILabelAtlas::createWithNumber(99, CCRect(n, y, 0, 0.2432f), cell, 3, 1, 1, 1);
    // Shifts the centred digits right by half their width, so that they start at n.
    digits->setPositionX(digits->getPositionX() + widthOf(digits) / 2);
    digits->setVisible(false);
    digits->setTag(tags.vipDigits);
    return n;
}

void fill(CCNode* cell, Player* player, const char* name, const Tags& tags)
{
    // A mail from the game itself has no sender.
    static_cast<MILabelTTF*>(cell->getChildByTag(tags.level))
        ->setNumber(player != nullptr ? player->getHero()->getLevel() : 0);
    auto* nameLabel = static_cast<MILabelTTF*>(cell->getChildByTag(tags.name));
    ScreenText::setTextKeepingLeftEdge(nameLabel, name);
    VIP* vip = player != nullptr ? VIPCache::sharedVIPCache()->getVIPForGoldCharged(player->getGoldCharged())
                                 : nullptr;
    CCNode* vipTag = cell->getChildByTag(tags.vipTag);
    auto* digits = static_cast<MILabelAtlas*>(cell->getChildByTag(tags.vipDigits));
    vipTag->setVisible(vip != nullptr);
    digits->setVisible(vip != nullptr);
    // The hidden tag and digits keep their old positions; a later fill with a VIP level sets both
    // again.
    if (vip == nullptr) return;
    // Positions are centres. With the name centred at 200 and 80 wide, its right edge is 240, so a
    // tag 30 wide goes to 255 and digits 20 wide go to 280.
    vipTag->setPositionX(nameLabel->getPositionX() + widthOf(nameLabel) / 2 + widthOf(vipTag) / 2);
    // The number is set before the digits are placed, because their width depends on it.
    digits->setNumber(vip->getLevel());
    digits->setPositionX(vipTag->getPositionX() + widthOf(vipTag) / 2 + widthOf(digits) / 2);
}

}  // namespace PlayerRow
