/*
 * Draws the contact rows and reports a touched one to the contact popup. createCellItems() builds
 * the parts that stay with a cell and tags them, while fillCell() rewrites their texts and
 * replaces the portrait for the contact now shown.
 */
#include "screens/social/ContactTableView.h"

#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "model/Player.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/common/TextOf.h"
#include "screens/social/ContactPopupLayer.h"
#include "screens/social/PlayerRow.h"
#include "screens/social/SocialLook.h"

namespace {

constexpr float kFaceHeight = 0.76f;
// PlayerRow::build() and PlayerRow::fill() must get the same tags, since the second finds by them
// what the first made.
const PlayerRow::Tags kContactTags{ContactTableView::kLevelTag, ContactTableView::kNameTag,
                                   ContactTableView::kVipTagTag, ContactTableView::kVipDigitsTag};

}  // namespace

ContactTableView* ContactTableView::create(const CCRect& relativeRect, float visibleCells, int touchPriority,
                                           CCNode* parent)
{
    return place(new ContactTableView(), relativeRect, visibleCells, touchPriority, parent);
}

void ContactTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    const float f = imageWidthRatio("frame_face.png", kFaceHeight, cell);
    const float g = imageWidthRatio("bg_text_9.png", 0.38f, cell);
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1, 0.95f), CCRect(48, 0, 86, 89), cell,
                           1);
    // The portrait ends at f + 0.03 and the level box starts at f + 0.05. The returned n is the
    // left edge of the power text, which runs to 0.97: n = 0.37 gives a centre of 0.67 and a width
    // of 0.6.
    const float n = PlayerRow::build(cell, f + 0.05f + g / 2, 0.69f, kContactTags, PlayerRow::Order::kLevelBoxFirst);
    SocialLook::label("", 0.2128f, CCRect((n + 0.97f) / 2, 0.31f, 0.97f - n, 0.38f), cell, 0, 1,
                      SocialLook::kGreen)
        ->setTag(kPowerTag);
}

void ContactTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* contact = static_cast<Player*>(item);
    // The portrait belongs to one hero and is made anew for each contact. Without this the
    // previous one would stay in the reused cell.
    cell->removeChildByTag(kFaceTag, true);
    const float f = imageWidthRatio("frame_face.png", kFaceHeight, cell);
    HeroFaceSprite::create(contact->getHero(), CCRect(f / 2 + 0.03f, 0.5f, f, kFaceHeight), getTouchPriority(),
                           cell, nullptr, nullptr, nullptr)
        ->setTag(kFaceTag);
    PlayerRow::fill(cell, contact, textOf(contact->getName()), kContactTags);
    static_cast<MILabelTTF*>(cell->getChildByTag(kPowerTag))
        ->setString(safeFormat("%s:%s", getString("power"), textOf(formatAmount(contact->getPower()))).c_str());
}

void ContactTableView::onItemTouched(CCNode*, CCObject* item)
{
    // The cast is unchecked, so the table must be a direct child of a ContactPopupLayer, as it is
    // when that popup's show() creates it.
    static_cast<ContactPopupLayer*>(getParent())->onContactTouched(static_cast<Player*>(item));
}
