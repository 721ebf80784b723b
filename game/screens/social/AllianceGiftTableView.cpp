#include "screens/social/AllianceGiftTableView.h"

#include <algorithm>

#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "model/alliance/Alliance.h"
#include "model/alliance/AllianceGift.h"
#include "protocol/alliance/ProtocolAllianceClaimGift.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"
#include "screens/social/AllianceScreenParts.h"

using namespace AllianceScreenParts;

namespace {

constexpr float kGiftFont = 0.1824f;
constexpr float kGiftTopHeight = 0.304f;
constexpr float kGiftBottomHeight = 0.456f;

}  // namespace

AllianceGiftTableView::AllianceGiftTableView(Alliance* alliance) : m_alliance(alliance) {}

AllianceGiftTableView::~AllianceGiftTableView() = default;

AllianceGiftTableView* AllianceGiftTableView::create(Alliance* alliance, const CCRect& relativeRect, float visibleRows,
                                                     int touchPriority, CCNode* parent)
{
    return place(new AllianceGiftTableView(alliance), relativeRect, visibleRows, touchPriority, parent);
}

void AllianceGiftTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    const float left = pictureRow(cell, m_qualityRect);
    const float b = imageWidthRatio("bg_text_1.png", 0.304f, cell);
    const auto tagged = [](MILabelTTF* made, int tag) {
        if (made != nullptr) made->setTag(tag);
    };
    // The texts take the row's room rather than the plate's width: the description and the time
    // share the top line, the buyer has what the claim button leaves.
    const float room = 0.97f - left;
    const float plate = std::max(b, 0.6f * room);
    MISprite::create("bg_text_1.png", CCRect(left + plate / 2, 0.728f, plate, 0.304f), cell, 1);
    const float w = imageWidthRatio("bg_button_7.png", 0.4408f, cell);
    tagged(label("", kGiftFont, CCRect(left + plate / 2, 0.728f, plate, kGiftTopHeight), cell, 0, kWhite, true),
           kDescriptionTag);
    tagged(label("", kGiftFont, CCRect(0.97f - 0.19f * room, 0.728f, 0.38f * room, kGiftTopHeight), cell, 2, kBrown), kTimeTag);
    const float buyerWidth = room - w - 0.02f;
    tagged(label("", kGiftFont, CCRect(left + buyerWidth / 2, 0.348f, buyerWidth, kGiftBottomHeight), cell, 0, kGreen), kBuyerTag);
    ButtonLabelTTF* claim = button("bg_button_7.png", "claim", CCRect(0.97f - w / 2, 0.348f, w, 0.4408f),
                                   getTouchPriority() - 1, cell, this, menu_selector(AllianceGiftTableView::onClaim), kWhite);
    if (claim != nullptr) {
        claim->setTag(kClaimTag);
        if (claim->getMenu() != nullptr) claim->getMenu()->setTouchRect(getWorldBoundingBox());
    }
}

void AllianceGiftTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    removeTagged(cell, kQualityTag);
    removeTagged(cell, kFrameTag);
    auto* gift = dynamic_cast<AllianceGift*>(item);
    if (gift == nullptr) return;
    if (MISprite* quality = MISprite::create(textOf(gift->getQualityImageName()), m_qualityRect, cell, 1))
        quality->setTag(kQualityTag);
    if (MISprite* frame = MISprite::create(gift->getFrameImageName(), m_qualityRect, cell, 1)) frame->setTag(kFrameTag);
    setFittedText(cell, kDescriptionTag, textOf(gift->getDescription()), kGiftFont, kGiftTopHeight);
    const bool open = !gift->isClaimed() && gift->getTime() > 0;
    setFittedText(cell, kTimeTag,
                  gift->isClaimed()      ? getString("claimed")
                  : gift->getTime() <= 0 ? getString("expired")
                                         : GameData::formatTimeRemaining(gift->getTime()),
                  kGiftFont, kGiftTopHeight);
    setFittedText(cell, kBuyerTag, safeFormat(getString("charge_player"), textOf(gift->getName())), kGiftFont, kGiftBottomHeight);
    if (auto* claim = dynamic_cast<ButtonLabelTTF*>(cell->getChildByTag(kClaimTag))) {
        claim->setVisible(open);
        if (claim->getMenuItem() != nullptr) claim->getMenuItem()->setUserObject(gift);
    }
}

void AllianceGiftTableView::onClaim(CCObject* sender)
{
    auto* pressed = dynamic_cast<CCNode*>(sender);
    auto* gift = pressed != nullptr ? dynamic_cast<AllianceGift*>(pressed->getUserObject()) : nullptr;
    if (gift != nullptr && m_alliance != nullptr) ScreenActions::send(new ProtocolAllianceClaimGift(m_alliance, gift));
}
