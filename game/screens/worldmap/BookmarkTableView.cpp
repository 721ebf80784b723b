/*
 * Draws one bookmark per row and turns touches into actions. fillCell rebuilds the row's nodes and
 * hangs the bookmark on the remove button, where onRemove finds it again to send the delete
 * request. A tap on the row instead passes the bookmark's coordinates to the current main layer as
 * a jump message and closes the popup around the table. No row is taken out here: the list changes
 * when its owner sets new data.
 */
#include "screens/worldmap/BookmarkTableView.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MISprite.h"
#include "model/map/WorldMapBookmark.h"
#include "model/map/WorldMapCoord.h"
#include "protocol/map/ProtocolMapBookmarkDelete.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"

namespace {

// The same button value that CoordSearchPopupLayer sends with its jump, so both reach the main
// layer in the same form.
constexpr int kBookmarkJumpButton = 1001;

}  // namespace

BookmarkTableView* BookmarkTableView::create(const CCRect& relativeRect, float visibleCellCount, int touchPriority,
                                             CCNode* parent)
{
    return place(new BookmarkTableView(), relativeRect, visibleCellCount, touchPriority, parent);
}

void BookmarkTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* bookmark = static_cast<WorldMapBookmark*>(item);
    // Cells are recycled: the previous bookmark's content goes first.
    for (int tag : {kIconTag, kTextTag, kRemoveTag}) cell->removeChildByTag(tag, true);
    // Widths for the icon and the button at their heights in the cell. With a = 0.1 the icon spans
    // 0.05 to 0.15 and the text box begins at 0.15, so the two meet without overlap; the button's
    // right edge stays at 0.95 whatever b is.
    const float a = imageWidthRatio("tag_bookmark.png", 0.8f, cell);
    const float b = imageWidthRatio("bg_button_7.png", 0.9f, cell);
    MISprite::create("tag_bookmark.png", CCRect(a / 2 + 0.05f, 0.5f, a, 0.8f), cell, 1)->setTag(kIconTag);
    const std::string line = safeFormat("%s %s(%d,%d)", textOf(bookmark->getName()), getString("coord"),
                                        bookmark->getRow(), bookmark->getColumn());
    MILabelTTF* text = MILabelTTF::create(line.c_str(), 0.4f, CCRect(a + 0.55f, 0.5f, 1.0f, 1.0f), cell, 1, 0, 1);
    text->setColor(ccColor3B{255, 204, 17});
    text->setTag(kTextTag);
    ButtonLabelTTF* remove =
        ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("remove"),
                               CCRect(0.95f - b / 2, 0.5f, b, 0.9f), getTouchPriority(), cell, this,
                               menu_selector(BookmarkTableView::onRemove));
    remove->setTag(kRemoveTag);
    remove->setTextColor(ccColor3B{255, 255, 255});
    // The menu item is the sender onRemove gets, so the bookmark must be set on it at each fill,
    // as the button is new each time.
    remove->getMenuItem()->setUserObject(bookmark);
    // Rows scrolled under the table's borders do not take touches.
    remove->getMenu()->setTouchRect(getWorldBoundingBox());
}

void BookmarkTableView::onRemove(CCObject* sender)
{
    auto* bookmark = static_cast<WorldMapBookmark*>(static_cast<CCNode*>(sender)->getUserObject());
    ScreenActions::send(new ProtocolMapBookmarkDelete(bookmark->getRow(), bookmark->getColumn()));
}

void BookmarkTableView::onItemTouched(CCNode*, CCObject* item)
{
    auto* bookmark = static_cast<WorldMapBookmark*>(item);
    WorldMapCoord* place = WorldMapCoord::create(bookmark->getRow(), bookmark->getColumn());
    MIMainLayer::getCurrentMainLayer()->handleMessageResult(kBookmarkJumpButton, ScreenTag::kMapJump, place);
    // Drops the reference held since create, only after the handler has run; a receiver that wants
    // the coordinates later must retain them.
    place->release();
    // The list's popup.
    static_cast<BrennmarPopupLayer*>(getParent())->onCloseButtonClicked();
}
