/*
 * Builds and fills the rows of the help-request list. createCellItems lays out a cell's fixed
 * children once and gives tags to those that change; fillCell later finds them by tag and puts one
 * request's data in, so the two must agree on tags and child types. Only the portrait is rebuilt
 * at each fill. The help button carries its request as the menu item's user object, which
 * onHelpClicked reads back to send the help protocol.
 */
#include "screens/order/PendingOrderHelpTableView.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/VIP.h"
#include "data/VIPCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"
#include "protocol/orders/ProtocolPendingOrderHelp.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/common/ScreenText.h"

namespace {

constexpr ccColor3B kWhite{255, 255, 255};
constexpr ccColor3B kHelpTextColour{89, 122, 32};
constexpr ccColor3B kCountColour{95, 78, 60};
constexpr float kFaceHeight = 0.76f;

// Width as drawn: the content size alone ignores scaling, so elements placed side by side by that
// value would overlap or leave gaps once a node is scaled.
float widthOf(CCNode* node)
{
    return node->getContentSize().width * node->getScaleX();
}

}  // namespace

PendingOrderHelpTableView* PendingOrderHelpTableView::create(const CCRect& relativeRect, int visibleRows,
                                                             int touchPriority, CCNode* parent)
{
    return place(new PendingOrderHelpTableView(), relativeRect, static_cast<float>(visibleRows),
                 touchPriority, parent);
}

void PendingOrderHelpTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    // Each width belongs to the height the same picture is drawn at further down (0.38 for the
    // level plate, 0.304 for the name bar), which keeps the picture's proportions in the cell.
    // Change a height in both places.
    const float f = imageWidthRatio("frame_face.png", kFaceHeight, cell);
    const float g = imageWidthRatio("bg_text_9.png", 0.38f, cell);
    const float b = imageWidthRatio("bg_text_1.png", 0.304f, cell);
    const float v = imageWidthRatio("tag_vip.png", 0.2432f, cell);
    const float k = imageWidthRatio("bg_button_7.png", 0.456f, cell);
    // Left edge of the level plate. The portrait, placed by fillCell, is centred at f / 2 + 0.03
    // and so ends at f + 0.03, which leaves a gap of 0.02 before the plate.
    const float c = f + 0.05f;
    // Left edge of the name and of the help text: 0.03 to the right of the plate, which spans c to
    // c + g.
    const float n = c + g + 0.03f;

    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1.0f, 0.95f), CCRect(48, 0, 86, 89),
                           cell, 1);
    // The bar starts at the middle of the level plate. The plate is created after it with the same
    // last argument, so it covers the bar's left end.
    MISprite::create("bg_text_1.png", CCRect(c + g / 2 + b / 2, 0.69f, b, 0.304f), cell, 1);
    MISprite::create("bg_text_9.png", CCRect(c + g / 2, 0.69f, g, 0.38f), cell, 1);

    MILabelTTF* level =
        MILabelTTF::createWithNumber(0, 0.19f, CCRect(c + g / 2, 0.69f, 0, 0.38f), cell, 3, 1, 1, 1);
    level->setColor(kWhite);
    level->setTag(kLevelTag);

    MILabelTTF* name = MILabelTTF::create("", 0.1976f, CCRect(n, 0.69f, 0, 0.304f), cell, 1, 0, 1);
    name->setColor(kWhite);
    name->enableShadow();
    name->setTag(kNameTag);

    // The VIP tag and its digits start hidden at a provisional place; fillCell moves them behind
    // the name, whose width is not known before there is a request.
    MISprite* vipTag = MISprite::create("tag_vip.png", CCRect(n, 0.69f, v, 0.2432f), cell, 1);
    vipTag->setVisible(false);
    vipTag->setTag(kVipTagTag);
    // The character map is set through a static call and not on a label, so it has to come before
    // the digits are created.
    MILabelAtlas::setCharMap("char_map_red.png", 34, 52, '0');
    MILabelAtlas* digits =
        MILabelAtlas::createWithNumber(99, CCRect(n, 0.69f, 1.0f, 0.2432f), cell, 3, 1, 1, 1);
    digits->setPosition(CCPoint(digits->getPosition().x + widthOf(digits) / 2, digits->getPosition().y));
    digits->setVisible(false);
    digits->setTag(kVipDigitsTag);

    MILabelTTF* helpText = MILabelTTF::create("", 0.209f, CCRect(n + b / 2, 0.31f, b, 0.38f), cell, 1, 1, 1);
    helpText->setColor(kHelpTextColour);
    helpText->setTag(kHelpTextTag);

    // Centred half its own width left of 0.97, so the button's right edge lines up with the end of
    // the count text above it.
    ButtonLabelTTF* help =
        ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("alliance_help"),
                               CCRect(0.97f - k / 2, 0.31f, k, 0.456f), getTouchPriority(), cell, this,
                               menu_selector(PendingOrderHelpTableView::onHelpClicked));
    help->setTextColor(kWhite);
    help->setTag(kHelpButtonTag);

    // Right-aligned: the text ends at 0.97 of the row.
    MILabelTTF* count = MILabelTTF::create("", 0.1976f, CCRect(0.47f, 0.69f, 1.0f, 0.304f), cell, 1, 2, 1);
    count->setColor(kCountColour);
    count->setTag(kHelpCountTag);
}

void PendingOrderHelpTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    // A help request always names its requester: the reader refuses one without.
    auto* request = static_cast<PendingOrder*>(item);
    // The requester and the hero are used below without a null check, so a request put into this
    // list must have both.
    Player* requester = request->getRequester();
    Hero* hero = requester->getHero();
    // None below the first level.
    VIP* vip = VIPCache::sharedVIPCache()->getVIPForGoldCharged(requester->getGoldCharged());

    // Cells are filled again and again, and a new portrait is added each time; without this
    // removal the old ones would pile up under the same tag.
    cell->removeChildByTag(kFaceTag, true);
    // Laid out at the rectangle itself: a portrait built at another size and then resized
    // kept its inner pictures where they were, over the level plate.
    const float f = imageWidthRatio("frame_face.png", kFaceHeight, cell);
    HeroFaceSprite::create(hero, CCRect(f / 2 + 0.03f, 0.5f, f, kFaceHeight), getTouchPriority(), cell, nullptr,
                           nullptr, nullptr)
        ->setTag(kFaceTag);

    static_cast<MILabelTTF*>(cell->getChildByTag(kLevelTag))->setNumber(hero->getLevel());
    auto* name = static_cast<MILabelTTF*>(cell->getChildByTag(kNameTag));
    // The name must be set before the VIP tag is placed, because the tag's position is computed
    // from the width of the new text.
    ScreenText::setTextKeepingLeftEdge(name, requester->getName()->getCString());

    CCNode* vipTag = cell->getChildByTag(kVipTagTag);
    auto* digits = static_cast<MILabelAtlas*>(cell->getChildByTag(kVipDigitsTag));
    // Tag and digits are switched on every fill, in both directions, since the cell may last have
    // shown a requester with a different VIP state.
    const bool withVip = vip != nullptr;
    vipTag->setVisible(withVip);
    digits->setVisible(withVip);
    if (withVip) {
        // Puts the tag's left edge at the name's right edge, with positions taken as centres. A
        // name at 200 that is 80 wide ends at 240; a tag 40 wide then goes to 200 + 40 + 20 = 260.
        vipTag->setPositionX(name->getPositionX() + widthOf(name) / 2 + widthOf(vipTag) / 2);
        // The number is set before the position, as the digits' width depends on it. Continuing
        // the example, digits 20 wide go to 260 + 20 + 10 = 290, directly after the tag.
        digits->setNumber(vip->getLevel());
        digits->setPosition(CCPoint(vipTag->getPositionX() + widthOf(vipTag) / 2 + widthOf(digits) / 2,
                                    digits->getPosition().y));
    }

    ScreenText::setText(static_cast<MILabelTTF*>(cell->getChildByTag(kHelpTextTag)), request->getHelpText()->getCString());
    static_cast<MILabelTTF*>(cell->getChildByTag(kHelpCountTag))
        ->setString(safeFormat("%s(%d/%d)", getString("alliance_help"), request->getHelpCount(), request->getHelpLimit())
                        .c_str());

    auto* help = static_cast<ButtonLabelTTF*>(cell->getChildByTag(kHelpButtonTag));
    // Renewed on every fill, so that a cell taken over by another row sends help for the request
    // it now shows.
    help->getMenuItem()->setUserObject(request);
    // The touch area is the box of the whole table in world coordinates, not that of the cell. It
    // is read at fill time, so a table that moves keeps the old area until its rows are filled
    // again.
    help->getMenu()->setTouchRect(getWorldBoundingBox());
    // Nobody helps their own order.
    help->setVisible(requester->getPlayerId() != Player::sharedPlayer()->getPlayerId());
}

void PendingOrderHelpTableView::onHelpClicked(CCObject* sender)
{
    // The sender is the button's menu item, whose user object fillCell set to the row's request.
    // The row itself is not changed here.
    auto* request = static_cast<PendingOrder*>(static_cast<CCNode*>(sender)->getUserObject());
    MI::sharedMI()->sendProtocol(new ProtocolPendingOrderHelp(request), true);
}
