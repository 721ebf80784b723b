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
    MIMenuItemImage* row = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 0.95f), cell,
                                                   nullptr, nullptr);
    if (row != nullptr) itemNodes->addObject(row);
    const float a = imageWidthRatio("bg_text_9.png", 0.38f, cell);
    const float b = imageWidthRatio("bg_text_1.png", 0.304f, cell);
    const float v = imageWidthRatio("tag_vip.png", 0.2432f, cell);
    const float x0 = imageWidthRatio("frame_face.png", 0.76f, cell) + 0.05f;
    const float xn = x0 + a + 0.03f;
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1, 0.95f), CCRect(48, 0, 86, 89), cell, 1);
    MISprite::create("bg_text_1.png", CCRect(x0 + a / 2 + b / 2, 0.69f, b, 0.304f), cell, 1);
    MISprite::create("bg_text_9.png", CCRect(x0 + a / 2, 0.69f, a, 0.38f), cell, 1);
    if (MILabelTTF* level = MILabelTTF::createWithNumber(0, 0.19f, CCRect(x0 + a / 2, 0.69f, 0, 0.38f), cell, 3, 1, 1, 1))
        level->setTag(kLevelTag);
    if (MILabelTTF* name = CityScreen::label("", 0.1976f, CCRect(xn, 0.69f, 0, 0.304f), cell, 0, CityScreen::kWhite)) {
        name->enableShadow();
        name->setTag(kNameTag);
    }
    if (MISprite* vip = MISprite::create("tag_vip.png", CCRect(xn, 0.69f, v, 0.2432f), cell, 1)) {
        vip->setTag(kVipTag);
        vip->setVisible(false);
    }
    MILabelAtlas::setCharMap("char_map_red.png", 34, 52, '0');
    if (MILabelAtlas* number = MILabelAtlas::createWithNumber(0, CCRect(xn, 0.69f, 1, 0.2432f), cell, 3, 1, 1, 1)) {
        number->setTag(kVipNumberTag);
        number->setVisible(false);
    }
    if (MILabelTTF* status = CityScreen::label("", 0.209f, CCRect(xn + b / 2, 0.31f, b, 0.38f), cell, 0, kStatusGreen))
        status->setTag(kStatusTag);
}

void PrisonerTableView::fillCellItem(CCTableViewCell* cell, CCObject* item, int, CCArray*)
{
    while (CCNode* old = cell->getChildByTag(kFaceTag)) old->removeFromParentAndCleanup(true);
    auto* prisoner = dynamic_cast<Player*>(item);
    Hero* hero = prisoner != nullptr ? prisoner->getHero() : nullptr;
    auto* level = dynamic_cast<MILabelTTF*>(cell->getChildByTag(kLevelTag));
    auto* name = dynamic_cast<MILabelTTF*>(cell->getChildByTag(kNameTag));
    auto* status = dynamic_cast<MILabelTTF*>(cell->getChildByTag(kStatusTag));
    CCNode* vip = cell->getChildByTag(kVipTag);
    auto* vipNumber = dynamic_cast<MILabelAtlas*>(cell->getChildByTag(kVipNumberTag));
    // A row without a prisoner's hero shows nothing.
    const bool shown = hero != nullptr;
    for (CCNode* node : {static_cast<CCNode*>(level), static_cast<CCNode*>(name), static_cast<CCNode*>(status)}) {
        if (node != nullptr) node->setVisible(shown);
    }
    if (vip != nullptr) vip->setVisible(false);
    if (vipNumber != nullptr) vipNumber->setVisible(false);
    if (!shown) return;

    const float f = imageWidthRatio("frame_face.png", 0.76f, cell);
    if (HeroFaceSprite* face = HeroFaceSprite::create(hero, CCRect(f / 2 + 0.03f, 0.5f, f, 0.76f), getTouchPriority(),
                                                      cell, nullptr, nullptr, nullptr))
        face->setTag(kFaceTag);
    if (level != nullptr) level->setNumber(hero->getLevel());
    if (name != nullptr) {
        // Grows rightwards from where it starts.
        const float left = name->getPositionX() - name->getContentSize().width * name->getAnchorPoint().x;
        name->setString(CityScreen::textOf(prisoner->getName()));
        name->setPositionX(left + name->getContentSize().width * name->getAnchorPoint().x);
    }
    VIP* rank = VIPCache::sharedVIPCache()->getVIPForGoldCharged(prisoner->getGoldCharged());
    if (rank != nullptr && name != nullptr && vip != nullptr && vipNumber != nullptr) {
        const float nameRight = name->getPositionX() + name->getContentSize().width * (1 - name->getAnchorPoint().x);
        const float tagWidth = vip->getContentSize().width * vip->getScaleX();
        vip->setPositionX(nameRight + tagWidth / 2);
        vip->setVisible(true);
        vipNumber->setNumber(rank->getLevel());
        const float numberWidth = vipNumber->getContentSize().width * vipNumber->getScaleX();
        vipNumber->setPositionX(nameRight + tagWidth + numberWidth / 2);
        vipNumber->setVisible(true);
    }
    if (status != nullptr) {
        const int64_t left = hero->getExecutionRemainingTime();
        CityScreen::setText(status, left <= 0 ? std::string(getString("wait_for_execute"))
                                              : CityScreen::keyValue("execute_time_remain", CityScreen::clockText(left)));
    }
}

void PrisonerTableView::onItemTouched(CCNode*, CCObject* item)
{
    auto* prisoner = dynamic_cast<Player*>(item);
    PrisonerOptionPopupLayer* options = PrisonerOptionPopupLayer::create(prisoner);
    if (options != nullptr) MIMainLayer::getCurrentMainLayer()->showPopup(options);
}
