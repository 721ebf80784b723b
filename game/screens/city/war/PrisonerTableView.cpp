/*
 * Draws one held player a row: face, level, name with an optional VIP mark, and the state of the
 * execution countdown. createCellItems makes the lasting nodes of a cell and tags them;
 * fillCellItem finds them by tag and writes one prisoner's data into them. As a cell can be filled
 * again for another prisoner, filling must also undo what the last one left. Touching a row opens
 * the option popup for its prisoner.
 */
#include "screens/city/war/PrisonerTableView.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "data/VIP.h"
#include "data/VIPCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/war/PrisonerOptionPopupLayer.h"
#include "screens/common/HeroFaceSprite.h"

namespace {

constexpr ccColor3B kStatusGreen{89, 122, 32};

}  // namespace

PrisonerTableView* PrisonerTableView::create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                             CCNode* parent)
{
    return place(new PrisonerTableView(), relativeRect, visibleRows, touchPriority, parent);
}

void PrisonerTableView::createCellItems(CCTableViewCell* cell, CCArray* itemNodes)
{
    // The row's item has no target or selector of its own; the popup is opened in onItemTouched.
    itemNodes->addObject(MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 0.95f), cell,
                                                 nullptr, nullptr));
    const float a = imageWidthRatio("bg_text_9.png", 0.38f, cell);
    const float b = imageWidthRatio("bg_text_1.png", 0.304f, cell);
    const float v = imageWidthRatio("tag_vip.png", 0.2432f, cell);
    // The columns follow from the face, which fillCellItem places with the same ratio from 0.03
    // on. If the frame is 0.2 wide, it ends at 0.23 and x0 is 0.25; with a level plate of 0.1, xn
    // is 0.25 + 0.1 + 0.03 = 0.38. Change the ratio in both places or the columns drift apart.
    const float x0 = imageWidthRatio("frame_face.png", 0.76f, cell) + 0.05f;
    const float xn = x0 + a + 0.03f;
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1, 0.95f), CCRect(48, 0, 86, 89), cell, 1);
    MISprite::create("bg_text_1.png", CCRect(x0 + a / 2 + b / 2, 0.69f, b, 0.304f), cell, 1);
    MISprite::create("bg_text_9.png", CCRect(x0 + a / 2, 0.69f, a, 0.38f), cell, 1);
    MILabelTTF::createWithNumber(0, 0.19f, CCRect(x0 + a / 2, 0.69f, 0, 0.38f), cell, 3, 1, 1, 1)->setTag(kLevelTag);
    MILabelTTF* name = CityScreen::label("", 0.1976f, CCRect(xn, 0.69f, 0, 0.304f), cell, 0, CityScreen::kWhite);
    name->enableShadow();
    name->setTag(kNameTag);
    // The mark and its number start hidden, and their x is provisional: fillCellItem moves them
    // behind the name, whose width is not known yet.
    MISprite* vip = MISprite::create("tag_vip.png", CCRect(xn, 0.69f, v, 0.2432f), cell, 1);
    vip->setTag(kVipTag);
    vip->setVisible(false);
    // Sets the digit pictures used by the atlas label created next, so it has to come first.
    MILabelAtlas::setCharMap("char_map_red.png", 34, 52, '0');
    MILabelAtlas* number = MILabelAtlas::createWithNumber(0, CCRect(xn, 0.69f, 1, 0.2432f), cell, 3, 1, 1, 1);
    number->setTag(kVipNumberTag);
    number->setVisible(false);
    CityScreen::label("", 0.209f, CCRect(xn + b / 2, 0.31f, b, 0.38f), cell, 0, kStatusGreen)->setTag(kStatusTag);
}

// Removes the old face before making a new one, or portraits would pile up in a cell that is
// filled repeatedly. The VIP nodes are hidden at the start because the new prisoner may have no
// rank.
void PrisonerTableView::fillCellItem(CCTableViewCell* cell, CCObject* item, int, CCArray*)
{
    while (CCNode* old = cell->getChildByTag(kFaceTag)) old->removeFromParentAndCleanup(true);
    auto* prisoner = static_cast<Player*>(item);
    Hero* hero = prisoner->getHero();
    auto* level = static_cast<MILabelTTF*>(cell->getChildByTag(kLevelTag));
    auto* name = static_cast<MILabelTTF*>(cell->getChildByTag(kNameTag));
    auto* status = static_cast<MILabelTTF*>(cell->getChildByTag(kStatusTag));
    CCNode* vip = cell->getChildByTag(kVipTag);
    auto* vipNumber = static_cast<MILabelAtlas*>(cell->getChildByTag(kVipNumberTag));
    vip->setVisible(false);
    vipNumber->setVisible(false);

    const float f = imageWidthRatio("frame_face.png", 0.76f, cell);
    HeroFaceSprite::create(hero, CCRect(f / 2 + 0.03f, 0.5f, f, 0.76f), getTouchPriority(), cell, nullptr, nullptr, nullptr)
        ->setTag(kFaceTag);
    level->setNumber(hero->getLevel());
    // Grows rightwards from where it starts.
    const float left = name->getPositionX() - name->getContentSize().width * name->getAnchorPoint().x;
    // The left edge had to be measured before this line, as the new text changes the width. With
    // anchor 0.5, x = 100 and an old width of 40, the edge is at 80; a new width of 60 moves x to
    // 80 + 30 = 110, and the edge stays put.
    name->setString(CityScreen::textOf(prisoner->getName()));
    name->setPositionX(left + name->getContentSize().width * name->getAnchorPoint().x);
    // Null leaves the mark and its number hidden.
    VIP* rank = VIPCache::sharedVIPCache()->getVIPForGoldCharged(prisoner->getGoldCharged());
    if (rank != nullptr) {
        // Continues from the name's right edge. For x = 110, width 60 and anchor 0.5 that is 140;
        // a mark 20 wide is then centred at 150 and a number 10 wide at 140 + 20 + 5 = 165.
        // Content sizes leave out a node's own scale, hence the factors for the mark and the
        // number.
        const float nameRight = name->getPositionX() + name->getContentSize().width * (1 - name->getAnchorPoint().x);
        const float tagWidth = vip->getContentSize().width * vip->getScaleX();
        vip->setPositionX(nameRight + tagWidth / 2);
        vip->setVisible(true);
        vipNumber->setNumber(rank->getLevel());
        // Measured after setNumber, because the width depends on the digits.
        const float numberWidth = vipNumber->getContentSize().width * vipNumber->getScaleX();
        vipNumber->setPositionX(nameRight + tagWidth + numberWidth / 2);
        vipNumber->setVisible(true);
    }
    // Zero or less means that the wait is over, and a fixed text replaces the clock.
    const int64_t remaining = hero->getExecutionRemainingTime();
    CityScreen::setText(status, remaining <= 0 ? std::string(getString("wait_for_execute"))
                                               : CityScreen::keyValue("execute_time_remain", CityScreen::clockText(remaining)));
}

void PrisonerTableView::onItemTouched(CCNode*, CCObject* item)
{
    MIMainLayer::getCurrentMainLayer()->showPopup(PrisonerOptionPopupLayer::create(static_cast<Player*>(item)));
}
