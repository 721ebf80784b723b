/*
 * Lists gifts as rows and sends a claim for the one whose button is pressed. createCellItems makes
 * the lasting parts of a cell, and fillCell swaps the pictures, writes the texts and decides
 * whether the claim button shows. The gift travels on the button's menu item, from which onClaim
 * reads it.
 */
#include "screens/social/AllianceGiftTableView.h"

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
    // Besides returning the left edge for the texts, this call fills m_qualityRect, which fillCell
    // needs for its two pictures.
    const float left = pictureRow(cell, m_qualityRect);
    const float b = imageWidthRatio("bg_text_1.png", 0.304f, cell);
    const float x = left + b / 2;
    const auto tagged = [](MILabelTTF* made, int tag) { made->setTag(tag); };
    MISprite::create("bg_text_1.png", CCRect(x, 0.728f, b, 0.304f), cell, 1);
    tagged(label("", kGiftFont, CCRect(x, 0.728f, 0.98f * b, 0.304f), cell, 0, kWhite, true), kDescriptionTag);
    // Ends at 0.97, level with the right edge of the claim button: b = 0.4 gives a centre of 0.774
    // and a span from 0.578 to 0.97.
    tagged(label("", kGiftFont, CCRect(0.97f - 0.49f * b, 0.728f, 0.98f * b, 0.304f), cell, 2, kBrown), kTimeTag);
    tagged(label("", kGiftFont, CCRect(x, 0.348f, 0.98f * b, 0.456f), cell, 0, kGreen), kBuyerTag);
    const float w = imageWidthRatio("bg_button_7.png", 0.4408f, cell);
    // A lower priority value is served first, so the button gets a touch ahead of the table it
    // lies in.
    ButtonLabelTTF* claim = button("bg_button_7.png", "claim", CCRect(0.97f - w / 2, 0.348f, w, 0.4408f),
                                   getTouchPriority() - 1, cell, this, menu_selector(AllianceGiftTableView::onClaim), kWhite);
    claim->setTag(kClaimTag);
    claim->getMenu()->setTouchRect(getWorldBoundingBox());
}

void AllianceGiftTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    // The pictures depend on the gift and are made anew on each fill; without the removal a
    // refilled cell would pile them up.
    removeTagged(cell, kQualityTag);
    removeTagged(cell, kFrameTag);
    auto* gift = static_cast<AllianceGift*>(item);
    MISprite::create(textOf(gift->getQualityImageName()), m_qualityRect, cell, 1)->setTag(kQualityTag);
    MISprite::create(gift->getFrameImageName(), m_qualityRect, cell, 1)->setTag(kFrameTag);
    setTaggedText(cell, kDescriptionTag, textOf(gift->getDescription()));
    // A remaining time of 0 already counts as expired. Claimed goes before expired in the text
    // below, so a claimed gift whose time has run out still reads as claimed.
    const bool open = !gift->isClaimed() && gift->getTime() > 0;
    setTaggedText(cell, kTimeTag,
                 gift->isClaimed()      ? getString("claimed")
                 : gift->getTime() <= 0 ? getString("expired")
                                        : GameData::formatTimeRemaining(gift->getTime()));
    setTaggedText(cell, kBuyerTag, safeFormat(getString("charge_player"), textOf(gift->getName())));
    auto* claim = static_cast<ButtonLabelTTF*>(cell->getChildByTag(kClaimTag));
    claim->setVisible(open);
    // Set even when the button is hidden, so that the item does not keep the gift of an earlier
    // fill.
    claim->getMenuItem()->setUserObject(gift);
}

void AllianceGiftTableView::onClaim(CCObject* sender)
{
    // Each fill sets its gift on the row's button.
    auto* gift = static_cast<AllianceGift*>(static_cast<CCNode*>(sender)->getUserObject());
    ScreenActions::send(new ProtocolAllianceClaimGift(m_alliance, gift));
}
