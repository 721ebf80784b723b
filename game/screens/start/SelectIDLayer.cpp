/*
 * Shows the saved accounts and edits the account cache as the player removes them. show builds the
 * table on the cache's own list, the answer to a row's removal question arrives in
 * handleMessageResult, and closing the popup saves the cache. The three buttons at the bottom do
 * not log in themselves: each opens the server list in its own mode, and the choice of a server
 * there carries on. The table exists only after a successful show.
 */
#include "screens/start/SelectIDLayer.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "screens/start/SelectIDItemTableView.h"
#include "screens/start/SelectServerLayer.h"

namespace {

constexpr const char* kPanel = "bg_popup_2.png";
constexpr const char* kTitleImage = "title_text_bg_1.png";
constexpr const char* kButton = "bg_button_1.png";
constexpr const char* kFacebookButton = "bg_button_facebook.png";
constexpr float kPanelHeight = 0.9f;
constexpr float kTitleY = 0.8735f;
constexpr float kTitleHeight = 0.072f;
constexpr float kButtonY = 0.131f;
constexpr float kButtonHeight = 0.108f;
// Six and a half rows fill the table's height of 0.6345, so a row is about 0.098 of the layer
// high.
constexpr float kVisibleRows = 6.5f;
// The button tag that counts as a yes in handleMessageResult.
constexpr int kOkButton = 1001;

}  // namespace

SelectIDLayer* SelectIDLayer::create()
{
    auto* popup = new SelectIDLayer();
    popup->autorelease();
    return popup;
}

SelectIDLayer::SelectIDLayer()
{
    setTag(kTag);
    setAnimationStyle(kScalePop);
    // The false marks both pictures as not kept loaded for the whole run. The second one is drawn
    // by the table's rows.
    addImageResource(kFacebookButton, false);
    addImageResource("tag_facebook.png", false);
}

SelectIDLayer::~SelectIDLayer()
{
    // Null until show has built the table.
    if (m_table != nullptr) m_table->release();
}

bool SelectIDLayer::show(int argument)
{
    if (!StartPopupLayer::show(argument)) return false;
    const float p = getAspectScale() * 0.7f;
    // c is the width of a bottom button and g the gap between two of them. With c = 0.2 and g =
    // 0.02 the centres are 0.28, 0.5 and 0.72, and the edges run 0.18 to 0.38, 0.40 to 0.60 and
    // 0.62 to 0.82.
    const float c = imageWidthRatio(kButton, kButtonHeight, this);
    const float g = 0.04f * p;
    MIScale9Sprite::create(kPanel, CCRect(0.5f, 0.5f, p, kPanelHeight), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(p, kPanelHeight);
    MISprite::create(kTitleImage, CCRect(0.5f, kTitleY, imageWidthRatio(kTitleImage, kTitleHeight, this), kTitleHeight),
                     this, 1);
    MILabelTTF* title =
        MILabelTTF::create(getString("select_id"), 0.036f, CCRect(0.5f, kTitleY, 1.0f, kTitleHeight), this, 1, 1, 1);
    title->setColor(ccColor3B{255, 204, 17});
    m_table = SelectIDItemTableView::create(CCRect(0.5f, 0.51125f, 0.95f * p, 0.6345f), kVisibleRows,
                                            getTouchPriority(), this);
    // Keeps m_table valid for the handlers apart from the parent's hold on it; the destructor
    // releases it.
    m_table->retain();
    m_table->setData(AccountCache::sharedAccountCache()->getAccounts(), 1);
    const auto textButton = [this, c](const char* key, float x, SEL_MenuHandler action) {
        ButtonLabelTTF* node =
            ButtonLabelTTF::create(kButton, kButton, getString(key), CCRect(x, kButtonY, c, kButtonHeight),
                                   getTouchPriority(), this, this, action);
        node->setTextColor(ccColor3B{255, 255, 255});
        node->getLabel()->enableShadow();
    };
    textButton("login_by_email", 0.5f - g - c, menu_selector(SelectIDLayer::onLoginByEmail));
    MIMenuItemImage* facebook = MIMenuItemImage::create(kFacebookButton, kFacebookButton,
                                                        CCRect(0.5f, kButtonY, c, kButtonHeight), this, this,
                                                        menu_selector(SelectIDLayer::onFacebook));
    // The Facebook button is a bare menu item, which gets touches only inside a menu. The null
    // ends the argument list.
    addMenuWithItems(this, getTouchPriority(), facebook, nullptr);
    textButton("register", 0.5f + g + c, menu_selector(SelectIDLayer::onRegister));
    return true;
}

bool SelectIDLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    // The base class sees the answer first, and true means it is dealt with. Any other button or
    // message tag is left unhandled, so declining a removal changes nothing.
    if (StartPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (buttonTag != kOkButton || messageTag != kRemoveTag) return false;
    // The box's data is the account of the row whose "remove" asked.
    auto* account = static_cast<Account*>(userData);
    AccountCache* accounts = AccountCache::sharedAccountCache();
    // The cache must stop naming the account as current before it leaves the list, or a forgotten
    // account would remain the current one.
    if (account == accounts->getCurrentAccount()) accounts->setCurrentAccount(nullptr);
    m_table->removeItem(account);
    // The table takes out only rows on screen.
    CCArray* list = accounts->getAccounts();
    // False when removeItem has already taken the account out. Otherwise the array is changed
    // behind the table's back, so the table has to be reloaded.
    if (list->containsObject(account)) {
        list->removeObject(account);
        m_table->reloadData();
    }
    m_table->refreshVisibleCells();
    return true;
}

void SelectIDLayer::onCloseButtonClicked()
{
    // The only place where this layer saves: removals made while it was open are written together,
    // and the save runs even if nothing changed.
    AccountCache::sharedAccountCache()->save();
    StartPopupLayer::onCloseButtonClicked();
}

// The mode given to the server list decides what touching a server does there; this one leads to
// LoginNewIDLayer. The two handlers below differ only in their mode.
void SelectIDLayer::onLoginByEmail(CCObject* /*sender*/)
{
    showChildPopup(SelectServerLayer::create(SelectServerLayer::kLoginByEmail), 2);
}

void SelectIDLayer::onFacebook(CCObject* /*sender*/)
{
    showChildPopup(SelectServerLayer::create(SelectServerLayer::kFacebook), 2);
}

void SelectIDLayer::onRegister(CCObject* /*sender*/)
{
    showChildPopup(SelectServerLayer::create(SelectServerLayer::kRegister), 2);
}
