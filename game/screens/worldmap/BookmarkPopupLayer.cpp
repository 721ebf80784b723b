/*
 * Builds a framed popup with a title and a scrolling list of the player's bookmarks, and keeps
 * that list in step after a delete. The rows are read from the Player model, both when the popup
 * opens and when it refreshes, so the two go through one helper. The delete request itself is sent
 * by the table; the popup only waits for the reply and refills the table from the model.
 */
#include "screens/worldmap/BookmarkPopupLayer.h"

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/map/ProtocolMapBookmarkDelete.h"
#include "screens/common/ReplyOf.h"
#include "screens/worldmap/BookmarkTableView.h"

namespace {

void showBookmarks(BookmarkTableView* table)
{
    table->setData(Player::sharedPlayer()->getBookmarks(), 1);
}

}  // namespace

BookmarkPopupLayer::BookmarkPopupLayer()
{
    setAnimationStyle(kScalePop);
    for (const char* image : {"bg_popup_2.png", "title_text_bg_1.png", "tag_bookmark.png", "bg_button_7.png"})
        addImageResource(image, false);
}

BookmarkPopupLayer::~BookmarkPopupLayer() = default;

BookmarkPopupLayer* BookmarkPopupLayer::create()
{
    auto* popup = new BookmarkPopupLayer();
    popup->setTag(kTag);
    popup->autorelease();
    return popup;
}

bool BookmarkPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float pw = 0.7f * getAspectScale();
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, pw, 0.9f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(pw, 0.9f);
    const float tw = imageWidthRatio("title_text_bg_1.png", 0.072f, this);
    MISprite::create("title_text_bg_1.png", CCRect(0.5f, 0.8735f, tw, 0.072f), this, 1);
    MILabelTTF::create(getString("bookmark"), 0.036f, CCRect(0.5f, 0.8735f, 1.0f, 0.072f), this, 1, 1, 1)
        ->setColor(ccColor3B{255, 204, 17});
    // The table takes 95% of the panel's width. At 7.5 rows to its height, a longer list shows a
    // half row at the edge.
    m_table = BookmarkTableView::create(CCRect(0.5f, 0.45275f, 0.95f * pw, 0.7515f), 7.5f, getTouchPriority(), this);
    showBookmarks(m_table);
    return true;
}

bool BookmarkPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    if (replyOf<ProtocolMapBookmarkDelete>(protocol) == nullptr) return false;
    // A failed delete leaves the rows as they are, yet the reply still counts as handled.
    if (protocol->getResult() == 0) showBookmarks(m_table);
    return true;
}
