/*
 * Runs the popup of an alliance: a header with portrait, name, level and notice, and five tabs
 * whose pages share one area. show() lays everything out once, and updateByData() then brings the
 * header, badges and shop row in line with the alliance. Touching a tab only sends a query that
 * carries the tab's node; handlePageReply() switches the page when the answer comes, so a failed
 * query leaves the old page in view. Replies to actions such as quitting or buying go to
 * handleActionReply(), and message box answers to handleMessageResult().
 */
#include "screens/social/AlliancePopupLayer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "data/StringResCache.h"
#include "data/city/Wonder.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/ChangeContentPopupLayer.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIMessageLayer.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MISprite.h"
#include "model/alliance/Alliance.h"
#include "model/alliance/AllianceGift.h"
#include "model/Player.h"
#include "protocol/alliance/AlliancePageQuery.h"
#include "protocol/alliance/ProtocolAllianceAcceptMember.h"
#include "protocol/alliance/ProtocolAllianceClaimGift.h"
#include "protocol/alliance/ProtocolAllianceQueryApplication.h"
#include "protocol/alliance/ProtocolAllianceQueryGift.h"
#include "protocol/alliance/ProtocolAllianceQueryMember.h"
#include "protocol/alliance/ProtocolAllianceQueryShop.h"
#include "protocol/alliance/ProtocolAllianceQueryWar.h"
#include "protocol/alliance/ProtocolAllianceQuit.h"
#include "protocol/army/ProtocolArmyQueryRallyStatus.h"
#include "protocol/city/ProtocolBuildingQueryWonder.h"
#include "protocol/items/ProtocolPurchase.h"
#include "protocol/alliance/ProtocolReinforcementQueryAlliance.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ListTableView.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"
#include "screens/social/AllianceApplicationPage.h"
#include "screens/social/AllianceGiftPage.h"
#include "screens/social/AllianceGiftTableView.h"
#include "screens/social/AllianceMemberPage.h"
#include "screens/social/AllianceReinforcementPopupLayer.h"
#include "screens/social/AllianceScreenParts.h"
#include "screens/social/AllianceSettingsPopupLayer.h"
#include "screens/social/AllianceWarPage.h"
#include "screens/social/NoAlliancePopupLayer.h"

using namespace AllianceScreenParts;

namespace {

constexpr float kHeaderFont = 0.0364f;
// Passed to the list pages as their number of visible rows: a row takes about 0.35 of the page's
// height (1 / 2.857).
constexpr float kPageRows = 2.857f;
constexpr int32_t kAllianceShopGroup = 100;
// Handed to the not-enough prompt when a purchase in the alliance shop fails for lack of loyalty.
constexpr int32_t kAllianceLoyalty = 800100;
// The mail composer's mode for a mail to the whole alliance.
constexpr int32_t kAllianceMail = 1;

// The keys, the Tab values, m_tabs and the ys and handlers arrays in buildPages() share one order.
// Moving or adding a tab means changing them all, along with the literal count of 5 in the loops.
const char* const kAllianceTabKeys[] = {"member", "shop", "war", "application", "alliance_gift"};
enum Tab
{
    kMemberTab,
    kShopTab,
    kWarTab,
    kApplicationTab,
    kGiftTab
};

void addAlliancePage(MIRadioGroup* group, CCNode* page)
{
    auto* item = new MIRadioGroupItem(page, nullptr);
    group->addItem(item);
    // Gives up the reference that came from new, leaving the item to the group.
    item->release();
}

}  // namespace

// Each group comes from new with one reference already, which adopt() takes over.
AlliancePopupLayer::AlliancePopupLayer(Alliance* alliance)
    : m_alliance(alliance), m_tabGroup(Retained<MIRadioGroup>::adopt(new MIRadioGroup())),
      m_pageGroup(Retained<MIRadioGroup>::adopt(new MIRadioGroup()))
{
    setTag(kTag);
    // Registered here because show() measures and creates sprites from this list later.
    for (const char* image : {"bg_table_item_2.png", "bg_table_item_9.png", "title_alliance.png", "bar_bg_2.png",
                              "button_alliance_mail.png", "bg_text_24.png", "frame_alliance.png"})
        addImageResource(image, false);
    addAlliancePortraits(this);
}

AlliancePopupLayer::~AlliancePopupLayer() = default;

// The popup is autoreleased, so the caller has to show or retain it before the pool is next
// drained.
AlliancePopupLayer* AlliancePopupLayer::create(Alliance* alliance)
{
    auto* popup = new AlliancePopupLayer(alliance);
    popup->autorelease();
    return popup;
}

// The index must be 0 for war, 1 for applications or 2 for gifts, the order of the counts in
// updateByData().
CircleNumSprite* AlliancePopupLayer::getBadge(int index) const
{
    return m_badges[index].get();
}

// Compares the text of the keys, so the caller need not pass the same pointer. An unknown key
// gives null; a null key is not allowed.
ButtonLabelTTF* AlliancePopupLayer::getTab(const char* key) const
{
    for (int i = 0; i < 5; ++i) {
        if (std::strcmp(kAllianceTabKeys[i], key) == 0) return m_tabs[i];
    }
    return nullptr;
}

// Builds the content once the base class has agreed to show; if it refuses, nothing is built. The
// pages and tabs must exist before they can be selected, and updateByData() comes last because it
// touches nodes of both build steps and looks at which page is visible.
bool AlliancePopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    // The plate's width as a fraction of the popup; the header and the pages derive their left and
    // right edges from it.
    const float p = imageWidthRatio("bg_popup_9.png", 0.9f, this);
    MISprite::create("bg_popup_9.png", CCRect(0.5f, 0.47f, p, 0.9f), this, 1);
    addCloseAndHelpButtons(p, 0.84f);
    const float tw = imageWidthRatio("title_alliance.png", 0.135f, this);
    MISprite::create("title_alliance.png", CCRect(0.5f, 0.92f, tw, 0.135f), this, 1);
    buildHeader(p);
    buildPages(p);
    m_tabGroup->select(m_tabs[kMemberTab]);
    m_pageGroup->select(m_memberPage);
    updateByData();
    return true;
}

// Lays out the header inside the middle 92% of the plate: with a p of 0.8 the content runs from
// 0.132 to 0.868. Texts that depend on the alliance's state start empty and are set by
// updateByData(); the id is written here once.
void AlliancePopupLayer::buildHeader(float p)
{
    const float left = 0.5f - 0.46f * p;
    const float fw = imageWidthRatio("frame_alliance.png", 0.1575f, this);
    m_portraitRect = CCRect(left + fw / 2, 0.76025f, fw, 0.1575f);
    // The frame gets z-order 1 because updateByData() creates the portrait later in the same
    // rectangle, where at an equal order it would be drawn over the frame.
    addChild(MISprite::create("frame_alliance.png", m_portraitRect, this, 0), 1);
    const float x = left + fw + 0.01f;
    const float b13 = imageWidthRatio("bg_text_13.png", 0.051975f, this);
    MISprite::create("bg_text_13.png", CCRect(x + b13 / 2, 0.813f, b13, 0.051975f), this, 1);
    m_nameLabel = label("", kHeaderFont, CCRect(x + b13 / 2, 0.813f, 0.96f * b13, 0.051975f), this, 0, kWhite, true);
    label(safeFormat("%s:%lld", getString("alliance_id"), static_cast<long long>(m_alliance->getId())).c_str(), kHeaderFont,
          CCRect(x + b13 / 2, 0.76025f, b13, 0.05f), this, 0, kGold, true);

    // The notice block's plate stands at the right; the level row may run up to it, so that a short
    // name plate still leaves the bar room between the caption and the settings button.
    const float b24 = imageWidthRatio("bg_text_24.png", 0.1575f, this);
    const float right = 0.5f + 0.46f * p;
    const float nx = right - b24 / 2;
    // Takes whichever reaches further right, the name plate's end or the point 0.015 short of the
    // notice plate. With ends at 0.45 and 0.50 the row runs to 0.50.
    const float rowRight = std::max(x + b13, nx - b24 / 2 - 0.015f);
    const float caption = textWidthRatio(getString("level"), kHeaderFont, 0.05f, this);
    m_levelCaption = label(getString("level"), kHeaderFont, CCRect(x + caption / 2, 0.7075f, caption, 0.05f), this, 0, kGold, true);
    const float sb = imageWidthRatio("bg_button_2.png", 0.07276f, this);
    const float barLeft = x + caption + 0.01f;
    // The bar gets what the caption and the settings button leave: with rowRight 0.60, sb 0.10 and
    // barLeft 0.30, the width is 0.60 - 0.10 - 0.01 - 0.30 = 0.19.
    const float barWidth = rowRight - sb - 0.01f - barLeft;
    const CCRect bar(barLeft + barWidth / 2, 0.7075f, barWidth, 0.05f);
    // A bar held at 100 percent serves as the track. It has the same rectangle as the experience
    // bar and is made first, so that the blue bar lies over it.
    m_expBack = MIProgressTimerEx::create("bar_bg_2.png", bar, this, 1);
    m_expBack->setPercentage(100);
    m_expBar = MIProgressTimerEx::create("bar_blue_1.png", bar, this, 1);
    m_levelNumber = label("", kHeaderFont, bar, this, 1, kWhite, true);
    m_settingsButton = button("bg_button_2.png", "settings", CCRect(rowRight - sb / 2, 0.7075f, sb, 0.07276f), getTouchPriority(),
                              this, this, menu_selector(AlliancePopupLayer::onSettings), kGold);
    // The loyalty tag and its label occupy the same row as the level caption and bar;
    // updateByData() shows one set or the other.
    const float lt = imageWidthRatio("tag_alliance_loyalty.png", 0.0701f, this);
    m_loyaltyTag = MISprite::create("tag_alliance_loyalty.png", CCRect(x + lt / 2, 0.7075f, lt, 0.0701f), this, 1);
    // In the level row's room, short of the settings button.
    const float loyaltyLeft = x + lt + 0.01f;
    // Ends where the experience bar ends. The lower bound keeps the width positive in a narrow
    // row: a bar end of 0.49 with loyaltyLeft at 0.50 would give -0.01 and becomes 0.01.
    const float loyaltyWidth = std::max(0.01f, barLeft + barWidth - loyaltyLeft);
    m_loyaltyLabel =
        label("", kHeaderFont, CCRect(loyaltyLeft + loyaltyWidth / 2, 0.7075f, loyaltyWidth, 0.05f), this, 0, kGold);

    MISprite::create("bg_text_24.png", CCRect(nx, 0.76025f, b24, 0.1575f), this, 1);
    label(getString("aim"), kHeaderFont, CCRect(nx, 0.813f, 0.9f * b24, 0.05f), this, 0, kGold);
    const float cb = imageWidthRatio("bg_button_2.png", 0.05f, this);
    // updateByData() hides this button and the settings button from members who are not officers.
    m_noticeButton = button("bg_button_2.png", "change", CCRect(right - cb / 2 - 0.005f, 0.813f, cb, 0.05f), getTouchPriority(),
                            this, this, menu_selector(AlliancePopupLayer::onChangeNotice), kGold);
    m_noticeLabel = label("", kHeaderFont, CCRect(nx, 0.734f, 0.9f * b24, 0.096f), this, 0, kWhite);
}

// Puts the tab column along the left edge and gives the rest, after a gap of 0.01, to the pages.
// The pages lie over one another in that area, and m_pageGroup decides which one is seen.
void AlliancePopupLayer::buildPages(float p)
{
    const float left = 0.5f - 0.46f * p;
    const float tab = imageWidthRatio("bg_button_0.png", 0.0893f, this);
    const float tabX = left + tab / 2;
    const float areaLeft = left + tab + 0.01f;
    const float areaRight = 0.5f + 0.46f * p;
    const float cx = (areaLeft + areaRight) / 2;
    const float w = areaRight - areaLeft;
    m_backdrop = MISprite::create("bg_table_item_2.png", CCRect(cx, 0.389f, w, 0.558f), this, 1);
    const CCRect table(cx, 0.389f, 0.96f * w, 0.54126f);
    m_memberPage = AllianceMemberPage::create(m_alliance, table, kPageRows, getTouchPriority(), this);
    // The member page opens without a query, so it takes the members already known. The war,
    // application and gift pages are filled by handlePageReply().
    m_memberPage->setData(m_alliance->getMembers(), 1);
    m_memberPage->addScrollArrows("border_table_upper_1.png", "border_table_lower_1.png");
    m_warPage = AllianceWarPage::create(m_alliance, table, kPageRows, getTouchPriority(), this);
    m_applicationPage = AllianceApplicationPage::create(m_alliance, table, kPageRows, getTouchPriority(), this);
    // The casts give the braced list a single element type, which the loop needs.
    for (ListTableView* page : {static_cast<ListTableView*>(m_warPage), static_cast<ListTableView*>(m_applicationPage)})
        page->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    m_giftPage = AllianceGiftPage::create(m_alliance, CCRect(cx, 0.389f, w, 0.558f), getTouchPriority(), this);

    // The shop area's rows of the alliance group, made in the page area. A "shop.xml" the update
    // server sends may lack that group: then the shop tab has no page to show.
    ShopGroup* group = Shop::sharedShop()->getShopGroup(kAllianceShopGroup);
    // Null both when the group is missing and when the created piece is not a ListTableView; later
    // uses have to allow for it.
    m_shopPage = dynamic_cast<ListTableView*>(
        group != nullptr ? ScreenSeams::createPiece(ScreenNames::kPurchaseItemTableView,
                                                    {table, this, getTouchPriority()}, kAllianceShopGroup)
                         : nullptr);
    if (m_shopPage != nullptr) {
        // The rows compare each item's alliance level with this alliance's: without it every
        // item showed locked.
        m_shopPage->setUserObject(m_alliance);
        // group cannot be null here, since without it m_shopPage would be null too.
        m_shopPage->setData(group->getShopItems(), 1);
        m_shopPage->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    }
    // Pages are selected by node and not by position, so leaving out a missing shop page does not
    // shift the others.
    for (CCNode* page : {static_cast<CCNode*>(m_memberPage), static_cast<CCNode*>(m_shopPage), static_cast<CCNode*>(m_warPage),
                         static_cast<CCNode*>(m_applicationPage), static_cast<CCNode*>(m_giftPage)}) {
        if (page != nullptr) addAlliancePage(m_pageGroup, page);
    }

    // The tab column after the page area.
    const float ys[] = {0.6144f, 0.5225f, 0.4305f, 0.3386f, 0.2466f};
    // In the order of the Tab values, as ys is: entry 2 of both belongs to the war tab.
    const SEL_MenuHandler handlers[] = {
        menu_selector(AlliancePopupLayer::onMemberTab), menu_selector(AlliancePopupLayer::onShopTab),
        menu_selector(AlliancePopupLayer::onWarTab), menu_selector(AlliancePopupLayer::onApplicationTab),
        menu_selector(AlliancePopupLayer::onGiftTab)};
    for (int i = 0; i < 5; ++i)
        m_tabs[i] = addTab(m_tabGroup, kAllianceTabKeys[i], CCRect(tabX, ys[i], tab, 0.0893f), getTouchPriority(), this, this, handlers[i]);
    const float badge = imageWidthRatio("bg_red_circle.png", 0.0625f, this);
    // For the last three tabs only. Each badge's centre is about 0.018 above its tab's: the war
    // tab is at 0.4305 and its badge at 0.4484.
    const float badgeYs[] = {0.4484f, 0.3564f, 0.2645f};
    for (int i = 0; i < 3; ++i) {
        // On the tab's upper right end, its right edge on the tab's.
        m_badges[i] = CircleNumSprite::create(0, CCRect(left + tab - badge / 2, badgeYs[i], badge, 0.0625f), this);
        m_badges[i]->setZOrder(1);
    }
    const float mail = imageWidthRatio("button_alliance_mail.png", 0.083f, this);
    // The closing nullptr ends the list of menu items.
    addMenuWithItems(this, getTouchPriority(),
                     MIMenuItemImage::create("button_alliance_mail.png", "button_alliance_mail.png",
                                             CCRect(tabX, 0.1515f, mail, 0.083f), this, this,
                                             menu_selector(AlliancePopupLayer::onAllianceMail)),
                     nullptr);
}

// Accepts null, so that callers can ask about a shop page that was never made.
bool AlliancePopupLayer::isShown(CCNode* page) const
{
    return page != nullptr && page->isVisible();
}

// Brings the header, badges and page-dependent parts up to date. It may run again and again, but
// only after show() has built the nodes. What it shows depends on the visible page, so it has to
// run after a page change as well.
void AlliancePopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    Alliance* alliance = m_alliance;
    // The portrait is made anew each time, since the image name depends on the portrait id. On the
    // first call there is none to remove.
    if (m_portrait != nullptr) m_portrait->removeFromParentAndCleanup(true);
    m_portrait = MISprite::create(safeFormat("face_alliance_%d.png", alliance->getPortraitId()).c_str(), m_portraitRect, this, 1);
    // Gives, for instance, "Name member(12/50)", with the word for member taken from the string
    // table.
    m_nameLabel->setString(safeFormat("%s %s(%d/%d)", textOf(alliance->getName()), getString("member"),
                                      alliance->getMemberCount(), alliance->getMemberCapacity())
                               .c_str());
    const bool officer = alliance->isCurrentPlayerOfficer();
    m_settingsButton->setVisible(officer);
    m_noticeButton->setVisible(officer);
    m_noticeLabel->setString(textOf(alliance->getNotice()));
    // The order must match m_badges: war, applications, gifts. A count of 0 hides its badge.
    const int32_t counts[] = {alliance->getWarCount(), alliance->getApplicationCount(), alliance->getGiftCount()};
    for (int i = 0; i < 3; ++i) {
        m_badges[i]->setVisible(counts[i] > 0);
        m_badges[i]->setNumber(counts[i]);
    }
    // The gift page covers exactly the backdrop's rectangle, so the backdrop is hidden under it.
    m_backdrop->setVisible(!isShown(m_giftPage));
    // With the shop in view, the player's loyalty takes the place of the alliance's level and
    // experience.
    const bool shop = isShown(m_shopPage);
    for (CCNode* node : {static_cast<CCNode*>(m_levelCaption), static_cast<CCNode*>(m_expBack),
                         static_cast<CCNode*>(m_expBar), static_cast<CCNode*>(m_levelNumber)})
        node->setVisible(!shop);
    m_loyaltyTag->setVisible(shop);
    m_loyaltyLabel->setVisible(shop);
    if (shop) {
        ScreenText::setText(m_loyaltyLabel, safeFormat(getString("my_alliance_loyalty"),
                                                       static_cast<long long>(Player::sharedPlayer()->getAllianceLoyalty())));
        // Prices, counts and the level locks move with each purchase.
        m_shopPage->refreshVisibleCells();
        // The bar and level number are hidden now, so they are left as they were; the next call
        // with another page in view sets them.
        return;
    }
    // The top level needs nothing more; a level that needs 0 is as good as full.
    m_expBar->setPercentage(barPercent(alliance->getExperience(), alliance->getExpToNextLevel(), 100));
    m_levelNumber->setString(safeFormat("%d", alliance->getLevel()).c_str());
}

void AlliancePopupLayer::updateBySecond()
{
    BrennmarPopupLayer::updateBySecond();
    // Marching armies' texts change as they move.
    if (isShown(m_warPage)) m_warPage->refreshVisibleCells();
}

// Stores the touched tab in the query, so that the reply itself tells handlePageReply() which tab
// to select. A touch on the war tab sends m_tabs[kWarTab] along, and nothing on screen changes
// until the answer arrives. The member query is tested separately because it is not handled as an
// AlliancePageQuery; handlePageReply() treats it apart too.
void AlliancePopupLayer::sendPageQuery(MIProtocol* query, CCNode* tab)
{
    if (auto* page = dynamic_cast<AlliancePageQuery*>(query)) page->setTabNode(tab);
    if (auto* members = dynamic_cast<ProtocolAllianceQueryMember*>(query)) members->setTabNode(tab);
    ScreenActions::send(query);
}

void AlliancePopupLayer::onMemberTab(CCObject*)
{
    // The query is made with 1, and handlePageReply() takes only member replies whose isRefresh()
    // is 1.
    sendPageQuery(new ProtocolAllianceQueryMember(m_alliance, 1), m_tabs[kMemberTab]);
}

void AlliancePopupLayer::onShopTab(CCObject*)
{
    // buildPages() has already given the shop page its items, so the reply to this query only
    // brings the page into view.
    sendPageQuery(new ProtocolAllianceQueryShop(m_alliance), m_tabs[kShopTab]);
}

void AlliancePopupLayer::onWarTab(CCObject*)
{
    sendPageQuery(new ProtocolAllianceQueryWar(m_alliance), m_tabs[kWarTab]);
}

void AlliancePopupLayer::onApplicationTab(CCObject*)
{
    sendPageQuery(new ProtocolAllianceQueryApplication(m_alliance), m_tabs[kApplicationTab]);
}

void AlliancePopupLayer::onGiftTab(CCObject*)
{
    sendPageQuery(new ProtocolAllianceQueryGift(m_alliance), m_tabs[kGiftTab]);
}

void AlliancePopupLayer::onSettings(CCObject*)
{
    showChildPopup(AllianceSettingsPopupLayer::create(m_alliance), 0);
}

void AlliancePopupLayer::onChangeNotice(CCObject*)
{
    // The editor starts from the present notice and takes its length limit from the game data.
    showChildPopup(
        ChangeContentPopupLayer::create(-1, 0, getString("aim"), textOf(m_alliance->getNotice()),
                                        GameData::sharedGameData()->getAllianceDescriptionLengthMax(), true,
                                        ChangeContentPopupLayer::kAllianceDescription, m_alliance, 0),
        0);
}

void AlliancePopupLayer::onAllianceMail(CCObject*)
{
    showChildPopup(ScreenSeams::createPopup(ScreenNames::kMailWritePopupLayer, kAllianceMail, nullptr), 2);
}

// Acts on answers of message boxes and on notices sent by other screens under the same tags. The
// base class goes first, and anything but the OK button is passed on as not handled, so cancelling
// the quit prompt sends nothing.
bool AlliancePopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (buttonTag != MIMessageLayer::kOkTag) return false;
    switch (messageTag) {
    case ScreenTag::kAllianceQuitPrompt:
        // Only the request goes out here. The popup stays open until handleActionReply() sees the
        // quit succeed.
        ScreenActions::send(new ProtocolAllianceQuit());
        return true;
    case ScreenTag::kAllianceMemberExpelled:
        // userData has to be the expelled member as the list holds it; just that row is taken out.
        m_memberPage->removeItem(userData);
        return true;
    case ScreenTag::kAllianceTitlesChanged:
        // The rows redraw their title tags. updateByData() follows because the current player's
        // own rank may have changed, and the settings and notice buttons depend on it.
        m_memberPage->refreshVisibleCells();
        updateByData();
        return true;
    default:
        return false;
    }
}

// The two groups know nothing of each other, so they are always changed together here; otherwise
// the marked tab and the visible page could differ.
void AlliancePopupLayer::selectPage(CCNode* tab, CCNode* page)
{
    m_tabGroup->select(tab);
    m_pageGroup->select(page);
}

// The base class is asked first, then page replies, then action replies, stopping at the first
// that returns true. False means the reply was not used up here.
bool AlliancePopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    return handlePageReply(protocol) || handleActionReply(protocol);
}

// Switches to the page a query asked for and fills it. True means the reply is used up, which
// includes failed queries.
bool AlliancePopupLayer::handlePageReply(MIProtocol* protocol)
{
    if (auto* members = replyOf<ProtocolAllianceQueryMember>(protocol)) {
        // The heads-up display's own queries are its to answer.
        if (members->isRefresh() != 1) return false;
        // A failed member query is used up without a message, and the page in view stays.
        if (members->getResult() != 0) return true;
        CCArray* alliances = members->getAlliances();
        // A reply that lists alliances leads to the no-alliance popup, which receives that list;
        // the member page is neither selected nor refilled. An empty list is the normal case and
        // goes on below.
        if (alliances->count() > 0) {
            ScreenSeams::showPopup(ScreenNames::kNoAlliancePopupLayer, 0, alliances, this);
            return true;
        }
        selectPage(members->getTabNode(), m_memberPage);
        m_memberPage->setData(m_alliance->getMembers(), 1);
        // Runs last, when the new page is selected and has its data, because the header depends on
        // the visible page.
        ScreenActions::refreshAll();
        return true;
    }
    // War, application, gift and shop queries share this base, so their failures are dealt with
    // once, before the kinds are told apart.
    auto* query = dynamic_cast<AlliancePageQuery*>(protocol);
    if (query == nullptr) return false;
    if (query->getResult() != 0) {
        // The page shown stays.
        if (query->getErrorCode() == ErrorCode::kMissing) ScreenActions::toast("no_longer_in_alliance");
        return true;
    }
    if (replyOf<ProtocolAllianceQueryWar>(protocol) != nullptr) {
        selectPage(query->getTabNode(), m_warPage);
        m_warPage->setData(m_alliance->getWars(), 1);
    } else if (replyOf<ProtocolAllianceQueryApplication>(protocol) != nullptr) {
        selectPage(query->getTabNode(), m_applicationPage);
        m_applicationPage->setData(m_alliance->getApplicants(), 1);
    } else if (replyOf<ProtocolAllianceQueryGift>(protocol) != nullptr) {
        selectPage(query->getTabNode(), m_giftPage);
        m_giftPage->setGifts(m_alliance->getGifts());
    } else if (replyOf<ProtocolAllianceQueryShop>(protocol) != nullptr) {
        selectPage(query->getTabNode(), m_shopPage);
    } else {
        // A page query of some other kind is left to others, without a refresh.
        return false;
    }
    ScreenActions::refreshAll();
    return true;
}

// Handles the replies to what the player does on the pages. Each branch recognises one kind of
// reply and returns true, even on failure, except the wonder branch at the end.
bool AlliancePopupLayer::handleActionReply(MIProtocol* protocol)
{
    const bool ok = protocol->getResult() == 0;
    const int32_t error = protocol->getErrorCode();
    // Shows the text whose code equals the reply's error, and nothing if no code matches. The same
    // code can mean different things per reply: kMismatch is a full alliance when accepting a
    // member but a daily limit when buying, so each branch passes its own list.
    const auto toastFor = [error](std::initializer_list<std::pair<int32_t, const char*>> texts) {
        for (const auto& [code, key] : texts) {
            if (code == error) ScreenActions::toast(key);
        }
    };
    if (replyOf<ProtocolAllianceQuit>(protocol) != nullptr) {
        if (ok) {
            ScreenActions::toast("quit_success");
            // Closes only after a successful quit; a failed one is used up silently and the popup
            // stays.
            onCloseButton();
        }
        return true;
    }
    if (auto* accept = replyOf<ProtocolAllianceAcceptMember>(protocol)) {
        if (ok) {
            // Takes out the accepted applicant's row first, then refreshes, so that what is
            // redrawn no longer includes it.
            m_applicationPage->removeItem(accept->getApplicant());
            ScreenActions::refreshAll();
        }
        toastFor({{ErrorCode::kMissing, "no_longer_in_alliance"},
                  {ErrorCode::kRefused, "you_have_no_right"},
                  {ErrorCode::kAlreadyDone, "player_already_in_alliance"},
                  {ErrorCode::kMismatch, "alliance_is_full"}});
        return true;
    }
    if (auto* claim = replyOf<ProtocolAllianceClaimGift>(protocol)) {
        if (ok) {
            // The gift's row goes first, then the screens are refreshed, and the reward popup
            // opens last. The early return skips the error texts below.
            m_giftPage->getTable()->removeItem(claim->getGift());
            ScreenActions::refreshAll();
            ScreenSeams::showRewardPopup(claim->getRewards(), "get_reward", ScreenSeams::kNoResultTag, this);
            return true;
        }
        toastFor({{ErrorCode::kMissing, "no_longer_in_alliance"},
                  {ErrorCode::kAlreadyDone, "already_claim"},
                  {ErrorCode::kLimitReached, "expired"}});
        // A gift already claimed or expired means the state on screen is behind, so it is
        // refreshed; the other errors only show their text.
        if (error == ErrorCode::kAlreadyDone || error == ErrorCode::kLimitReached) ScreenActions::refreshAll();
        return true;
    }
    if (replyOf<ProtocolPurchase>(protocol) != nullptr) {
        if (ok) {
            ScreenActions::refreshAll();
            ScreenActions::toast("purchase_success");
        } else if (error == ErrorCode::kNotEnough) {
            ScreenActions::refreshAll();
            BrennmarMainLayer::showNotEnoughPrompt(kAllianceLoyalty);
        }
        // This runs after a success too, and stays silent as long as the error code is neither of
        // these.
        toastFor({{ErrorCode::kMismatch, "buy_item_too_much_today"}, {ErrorCode::kRefused, "no_right_to_buy_shop_item"}});
        return true;
    }
    if (auto* reinforcement = replyOf<ProtocolReinforcementQueryAlliance>(protocol)) {
        // The popup needs the garrison's amount and capacity from the reply, so it opens only on
        // success.
        if (ok)
            MIMainLayer::getCurrentMainLayer()->showPopup(AllianceReinforcementPopupLayer::create(
                reinforcement->getGarrisonAmount(), reinforcement->getGarrisonCapacity(), reinforcement->getPlayer()));
        toastFor({{ErrorCode::kRefused, "no_longer_in_alliance"}, {ErrorCode::kMissing, "player_is_not_your_ally_title"}});
        return true;
    }
    if (replyOf<ProtocolArmyQueryRallyStatus>(protocol) != nullptr) {
        // The reply object itself is passed on as the popup's data.
        if (ok) ScreenSeams::showPopup(ScreenNames::kArmySlotPopupLayer, 0, protocol);
        toastFor({{ErrorCode::kRefused, "no_longer_in_alliance"}});
        return true;
    }
    if (auto* wonder = replyOf<ProtocolBuildingQueryWonder>(protocol)) {
        // Left for others to see too.
        if (ok && wonder->getOrigin() == AllianceWarPage::kWonderFromWarPage)
            ScreenSeams::showPopup(ScreenNames::kWonderPopupLayer, 0, wonder->getWonder(), this);
        return false;
    }
    return false;
}
