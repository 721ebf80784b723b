/*
 * Shows the goods of one shop group under a header with the currency's icon and the player's
 * amount. A group paid with real money gets a different header, with the VIP level and charge
 * progress, and its button switches between the goods table and pages of VIP privileges. For other
 * currencies the button opens a child popup selling that currency, if there is a group for it.
 * init builds both views; after that updateByData refreshes amounts and cells, while updateVipPage
 * decides which view is visible and rebuilds the page.
 */
#include "screens/shop/PurchaseItemListLayer.h"

#include <algorithm>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/VIP.h"
#include "data/VIPCache.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "screens/shop/PurchaseItemTableView.h"
#include "screens/shop/PurchasePopupLayer.h"
#include "screens/shop/VipDetailLayer.h"

namespace {

constexpr int32_t kRealMoney = 800500;
constexpr float kHeaderY = 0.9075f;
constexpr float kHeaderHeight = 0.095f;
constexpr ccColor3B kWhite{255, 255, 255};
constexpr ccColor3B kGold{255, 204, 17};

// The content size leaves out the node's scale, so the two are multiplied to get the width on
// screen.
float widthOf(CCNode* node)
{
    return node->getContentSize().width * node->getScaleX();
}

// Climbs from the node itself to the nearest popup and gives null when there is none.
// onHeaderButton uses the result unchecked, so the list has to sit inside a popup.
MIPopupLayer* enclosingPopup(CCNode* node)
{
    for (CCNode* parent = node; parent != nullptr; parent = parent->getParent()) {
        if (auto* popup = dynamic_cast<MIPopupLayer*>(parent)) return popup;
    }
    return nullptr;
}

}  // namespace

PurchaseItemListLayer::~PurchaseItemListLayer()
{
    // The header button stays null for a group without one, and the other parts are null until
    // init has made them, hence the checks.
    if (m_group != nullptr) m_group->release();
    for (CCObject* held : {static_cast<CCObject*>(m_headerButton), static_cast<CCObject*>(m_table),
                           static_cast<CCObject*>(m_vipTitleBackground),
                           static_cast<CCObject*>(m_vipTitleLabel), static_cast<CCObject*>(m_pageUp),
                           static_cast<CCObject*>(m_pageDown), static_cast<CCObject*>(m_vipPageView)}) {
        if (held != nullptr) held->release();
    }
}

PurchaseItemListLayer* PurchaseItemListLayer::create(ShopGroup* group, bool useNow,
                                                     const CCRect& relativeRect, int touchPriority,
                                                     CCNode* parent)
{
    auto* list = new PurchaseItemListLayer();
    // The group must not be null. It is retained here because the list reads it for as long as it
    // lives; setShopGroup and the destructor release it.
    group->retain();
    list->m_group = group;
    list->m_useNow = useNow;
    // Size, touch priority and parent are all set before init, which computes picture widths from
    // this layer's size and passes the priority on to its buttons and table.
    coverRelativeRect(list, relativeRect, parent);
    list->setTouchPriority(touchPriority);
    parent->addChild(list);
    list->init();
    list->autorelease();
    return list;
}

bool PurchaseItemListLayer::isRealMoney() const
{
    return m_group->getCurrency() == kRealMoney;
}

int32_t PurchaseItemListLayer::vipCount() const
{
    // Signed on purpose: with an empty list, count - 1 is -1 in the comparisons below, where an
    // unsigned count would wrap to a huge number.
    return static_cast<int32_t>(VIPCache::sharedVIPCache()->getVips()->count());
}

bool PurchaseItemListLayer::init()
{
    CCNode::init();
    const float b = imageWidthRatio("bg_button_2.png", kHeaderHeight, this);
    const std::string icon =
        isRealMoney() ? "tag_vip.png" : Player::getPropertyIconName(m_group->getCurrency())->getCString();
    const float c = imageWidthRatio(icon.c_str(), kHeaderHeight, this);
    // Puts the icon's left edge at 0.035: with c = 0.1 the centre is 0.085 and the icon ends at
    // 0.135.
    float e = c / 2 + 0.035f;
    MISprite* iconSprite = MISprite::create(icon.c_str(), CCRect(e, kHeaderY, c, kHeaderHeight), this, 1);

    if (isRealMoney()) {
        // The character map is set on the class and not on a label, so it has to be chosen before
        // the digits are created. The two spaces give the label a width to be placed by before the
        // level is known.
        MILabelAtlas::setCharMap("char_map_red.png", 34, 52, 48);
        MILabelAtlas* digits = MILabelAtlas::create("  ", CCRect(e, kHeaderY, 1.0f, kHeaderHeight), this, 1, 1, 1);
        digits->setTag(kVipDigitsTag);
        // Moves the digits from the icon's centre to its right side, so that their left edge meets
        // the icon's right edge. This is in the layer's units, not in fractions.
        digits->setPosition(CCPoint(iconSprite->getPositionX() + widthOf(iconSprite) / 2 + widthOf(digits) / 2,
                                    digits->getPosition().y));
        // Turns the digits' width back into a fraction and shifts the rest of the header right by
        // it.
        e += widthOf(digits) / getContentSize().width;
    }

    // Centre of the amount box: the right edge of what stands before it, a gap of 0.01 and half
    // the box's 0.23. Without digits and with c = 0.1 this is 0.05 + 0.085 + 0.01 + 0.115 = 0.26,
    // so the box spans 0.145 to 0.375.
    const float m = c / 2 + e + 0.01f + 0.115f;
    MIScale9Sprite::create("bg_text_2.png", CCRect(m, kHeaderY, 0.23f, 0.0665f), CCRect(5, 5, 26, 10), this,
                           1);
    const CCRect amountRect(m, kHeaderY, 0.23f, kHeaderHeight);
    MILabelTTF* amount =
        isRealMoney() ? MILabelTTF::create("0/0", 0.0399f, amountRect, this, 1, 1, 1)
                      : MILabelTTF::createWithNumber(Player::sharedPlayer()->getPropertyValue(m_group->getCurrency()),
                                                     0.0399f, amountRect, this, 3, 1, 1, 1);
    amount->setColor(kWhite);
    amount->setTag(kAmountTag);

    // A currency that no shop group sells gets no button at all, and m_headerButton stays null.
    const char* headerKey = isRealMoney()                                            ? "privilege"
                            : Shop::shopGroupTypeForId(m_group->getCurrency()) != -1 ? "buy"
                                                                                     : nullptr;
    if (headerKey != nullptr) {
        m_headerButton = ButtonLabelTTF::create(
            "bg_button_2.png", "bg_button_2.png", getString(headerKey),
            CCRect(m + 0.01f + 0.115f + b / 2, kHeaderY, b, kHeaderHeight), getTouchPriority(), this, this,
            menu_selector(PurchaseItemListLayer::onHeaderButton));
        m_headerButton->retain();
    }

    m_table = PurchaseItemTableView::create(m_group, m_useNow, CCRect(0.5f, 0.455f, 0.93f, 0.81f), 4.05f,
                                            getTouchPriority(), this);
    m_table->retain();
    m_table->setData(m_group->getShopItems(), 1);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    // Needs the tagged labels and the table, since it writes to the first and refreshes the cells
    // of the second.
    updateByData();

    const float o = imageWidthRatio("button_page_up.png", 0.1f, this);
    // What remains between the arrows. With o = 0.05 they span 0.035 to 0.085 and 0.915 to 0.965;
    // the page is 0.75 wide, from 0.125 to 0.875, leaving 0.04 on each side.
    m_vipPageWidth = 0.85f - 2 * o;
    m_pageUp = MIMenuItemImage::create("button_page_up.png", "button_page_up.png",
                                       CCRect(o / 2 + 0.035f, 0.455f, o, 0.1f), this, this,
                                       menu_selector(PurchaseItemListLayer::onPageUp));
    m_pageDown = MIMenuItemImage::create("button_page_down.png", "button_page_down.png",
                                         CCRect(0.965f - o / 2, 0.455f, o, 0.1f), this, this,
                                         menu_selector(PurchaseItemListLayer::onPageDown));
    m_pageUp->retain();
    m_pageDown->retain();
    addMenuWithItems(this, getTouchPriority(), m_pageUp, m_pageDown, nullptr);
    const float w = imageWidthRatio("title_text_bg_1.png", 0.1f, this);
    m_vipTitleBackground = MISprite::create("title_text_bg_1.png", CCRect(0.5f, 0.79f, w, 0.1f), this, 1);
    m_vipTitleBackground->retain();
    m_vipTitleLabel = MILabelTTF::create("", 0.06f, CCRect(0.5f, 0.79f, w, 0.1f), this, 1, 1, 1);
    m_vipTitleLabel->setColor(kGold);
    m_vipTitleLabel->retain();
    // The centre lies half a height below 0.72, so the view's top edge stays at 0.72, under the
    // title, whatever the height is.
    m_vipPageView =
        MIScrollView::create(CCRect(0.5f, 0.72f - m_vipPageHeight / 2, m_vipPageWidth, m_vipPageHeight),
                             getTouchPriority(), this, nullptr, 1);
    m_vipPageView->retain();
    m_vipPageView->setDirection(kCCScrollViewDirectionVertical);
    // Comes last because it sets the visibility of the VIP parts and the table without null
    // checks.
    updateVipPage();
    return true;
}

void PurchaseItemListLayer::setShopGroup(ShopGroup* group)
{
    // Retained before the old group is released, so passing the current group again cannot destroy
    // it. The header is not rebuilt, so the new group must have the same kind of currency: for
    // real money updateByData looks up digits that only init creates.
    group->retain();
    m_group->release();
    m_group = group;
    m_table->setShopGroup(group);
    m_table->setData(group->getShopItems(), 1);
}

void PurchaseItemListLayer::updateByData()
{
    auto* amount = static_cast<MILabelTTF*>(getChildByTag(kAmountTag));
    Player* player = Player::sharedPlayer();
    if (isRealMoney()) {
        // Without a current VIP the level reads 0. The next threshold is -1 when there is no
        // higher level, which shows the "max" text; otherwise 300 charged towards 500 reads
        // "300/500".
        VIP* current = VIPCache::sharedVIPCache()->getCurrentVIP();
        static_cast<MILabelAtlas*>(getChildByTag(kVipDigitsTag))
            ->setString(safeFormat("%d", current != nullptr ? current->getLevel() : 0).c_str());
        const int32_t next = VIPCache::sharedVIPCache()->getNextVIPGoldCharged();
        amount->setString(next == -1 ? getString("max")
                                     : safeFormat("%d/%d", player->getGoldCharged(), next).c_str());
    } else {
        amount->setNumber(player->getPropertyValue(m_group->getCurrency()));
    }
    m_table->refreshVisibleCells();
}

void PurchaseItemListLayer::onHeaderButton(CCObject*)
{
    if (isRealMoney()) {
        m_vipView = !m_vipView;
        // Each switch starts again at the player's own level: level 3 opens index 2, and no VIP
        // opens index 0. With an empty list the upper bound is max(0, -1) = 0, so the range given
        // to clamp stays valid.
        VIP* current = VIPCache::sharedVIPCache()->getCurrentVIP();
        // A served "vips.xml" may skip a level number: the page stays within the list.
        m_vipPageIndex = std::clamp(current != nullptr ? current->getLevel() - 1 : 0, 0, std::max(0, vipCount() - 1));
        // The button names the view it leads to, not the one on screen.
        m_headerButton->setText(getString(m_vipView ? "buy" : "privilege"));
        updateVipPage();
        return;
    }
    // This is the group that sells the currency, not the group listed here, which is paid for with
    // it.
    ShopGroup* currencyGroup = Shop::sharedShop()->getShopGroup(Shop::shopGroupTypeForId(m_group->getCurrency()));
    // The data may lack the group: opening nothing would close this popup for no child.
    if (currencyGroup == nullptr) return;
    enclosingPopup(this)->showChildPopup(PurchasePopupLayer::createWithShopGroup(currencyGroup, false), 2);
}

void PurchaseItemListLayer::onPageUp(CCObject*)
{
    if (m_vipPageIndex > 0) --m_vipPageIndex;
    updateVipPage();
}

void PurchaseItemListLayer::onPageDown(CCObject*)
{
    // With an empty list the bound is -1, so the index stays at 0.
    if (m_vipPageIndex < vipCount() - 1) ++m_vipPageIndex;
    updateVipPage();
}

void PurchaseItemListLayer::updateVipPage()
{
    const int32_t count = vipCount();
    // The goods table and the VIP parts share the same area, so exactly one of the two views is
    // visible.
    m_table->setVisible(!m_vipView);
    m_vipTitleBackground->setVisible(m_vipView);
    m_vipTitleLabel->setVisible(m_vipView);
    m_vipTitleLabel->setString(safeFormat(getString("vip_privilege"), m_vipPageIndex + 1).c_str());
    m_vipPageView->setVisible(m_vipView);
    m_pageUp->setVisible(m_vipView && m_vipPageIndex > 0);
    m_pageDown->setVisible(m_vipView && m_vipPageIndex < count - 1);
    // Leaves before reading the list, so no page is built while hidden and index 0 is not read
    // from an empty list.
    if (!m_vipView || count == 0) return;
    auto* vip = static_cast<VIP*>(
        VIPCache::sharedVIPCache()->getVips()->objectAtIndex(static_cast<unsigned int>(m_vipPageIndex)));
    // A new page is made on each update. Its size is given in fractions of this layer, as the
    // view's own was, so both come out equally wide.
    VipDetailLayer* page =
        VipDetailLayer::create(vip, CCRect(0.5f, 0.5f, m_vipPageWidth, m_vipPageHeight), this);
    m_vipPageView->setContainer(page);
    // A page grown to hold its lines keeps its top at the view's top.
    const CCSize view = m_vipPageView->getViewSize();
    const CCSize content = page->getContentSize();
    // The vertical axis points up, so a taller page needs a negative offset to show its top first:
    // a view 300 high with a page of 450 gives -150, and equal heights give 0.
    m_vipPageView->setContentOffset(CCPoint((view.width - content.width) / 2, view.height - content.height),
                                    false);
}
