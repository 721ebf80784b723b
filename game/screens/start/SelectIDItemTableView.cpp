/*
 * Draws the saved accounts and turns a touch into a login or into a question about removing the
 * account. fillCell attaches the account to the row's button, onRemoveButton reads it back and
 * passes it to a message box, and SelectIDLayer::handleMessageResult does the removal once the
 * player agrees. Nothing in this class changes the list.
 */
#include "screens/start/SelectIDItemTableView.h"

#include "core/CCString.h"
#include "data/ServerInfo.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/TextOf.h"
#include "screens/start/StartLogin.h"
#include "screens/start/StartTable.h"

namespace {

constexpr const char* kTick = "tag_tick.png";
constexpr const char* kFacebookMark = "tag_facebook.png";
constexpr const char* kButton = "bg_button_7.png";

}  // namespace

SelectIDItemTableView* SelectIDItemTableView::create(const CCRect& relativeRect, float visibleRows,
                                                     int touchPriority, CCNode* parent)
{
    auto* table = new SelectIDItemTableView();
    table->setTag(kTag);
    return place(table, relativeRect, visibleRows, touchPriority, parent, 1, 1);
}

void SelectIDItemTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    // The cell may still hold the nodes of an earlier fill. The tick and the Facebook mark are
    // added only on a condition, so without this a row could keep a mark that belongs to another
    // account.
    StartTable::removeTagged(cell, {kTickTag, kFacebookTag, kLabelTag, kRemoveTag});
    auto* account = static_cast<Account*>(item);
    // Widths that keep each picture's aspect at the given share of the row's height. The tick and
    // mark slots stay reserved when empty: with t = f = 0.05 the tick spans 0.05 to 0.10, the mark
    // 0.10 to 0.15, and the label starts at 0.15 in every row.
    const float t = imageWidthRatio(kTick, 0.8f, cell);
    const float f = imageWidthRatio(kFacebookMark, 0.8f, cell);
    const float w = imageWidthRatio(kButton, 0.9f, cell);
    // Compares pointers: the current account is the very object in the list, not an equal copy.
    if (account == AccountCache::sharedAccountCache()->getCurrentAccount())
        MISprite::create(kTick, CCRect(0.05f + t / 2, 0.5f, t, 0.8f), cell, 1)->setTag(kTickTag);
    CCString* facebookId = account->getFacebookId();
    // An account a login added in this session has no Facebook id.
    if (facebookId != nullptr && facebookId->length() > 0)
        MISprite::create(kFacebookMark, CCRect(0.05f + t + f / 2, 0.5f, f, 0.8f), cell, 1)->setTag(kFacebookTag);
    // An account may have no server; its text is then the user name and a trailing space.
    ServerInfo* server = account->getServerInfo();
    const std::string text =
        safeFormat("%s %s", textOf(account->getUsername()), server != nullptr ? textOf(server->getName()) : "");
    // A row wide, its left edge right after the Facebook slot, so the labels of all rows line up.
    MILabelTTF* label = MILabelTTF::create(text.c_str(), 0.4f, CCRect(0.55f + t + f, 0.5f, 1.0f, 1.0f), cell, 1, 0, 1);
    label->setColor(ccColor3B{255, 204, 17});
    label->setTag(kLabelTag);
    // The button's right edge sits at 0.95 of the row whatever its width. It is a child of the
    // cell, but its presses come to the table.
    ButtonLabelTTF* remove =
        ButtonLabelTTF::create(kButton, kButton, getString("remove"), CCRect(0.95f - w / 2, 0.5f, w, 0.9f),
                               getTouchPriority(), cell, this, menu_selector(SelectIDItemTableView::onRemoveButton));
    remove->setTag(kRemoveTag);
    remove->setTextColor(ccColor3B{255, 255, 255});
    // The menu item is the sender that onRemoveButton receives, so the account goes on it and not
    // on the label button around it.
    remove->getMenuItem()->setUserObject(account);
    // A row scrolled out of the view keeps its button from being pressed.
    remove->getMenu()->setTouchRect(getWorldBoundingBox());
}

void SelectIDItemTableView::onItemTouched(CCNode* /*node*/, CCObject* item)
{
    StartLogin::loginWithSavedAccount(static_cast<Account*>(item));
}

void SelectIDItemTableView::onRemoveButton(CCObject* sender)
{
    auto* account = static_cast<Account*>(static_cast<CCNode*>(sender)->getUserObject());
    // The box carries the account as its data and kRemoveTag as its message tag.
    // SelectIDLayer::kRemoveTag has the same value, and that is how the answer is recognised.
    MI::sharedMI()->showMessageBox(safeFormat(getString("is_remove_this_id"), textOf(account->getUsername())).c_str(), 1,
                                   0, account, kRemoveTag);
}
