/*
 * Builds the strip of function buttons and opens the screens that have to wait for data. A tap is
 * handled in the table view, which sends a query; the reply comes back to handleNetworkResult(),
 * where isButtonQuery() decides whether it belongs to the buttons and openFromReply() picks the
 * screen. The counters on the buttons are redrawn on each data update and each second. The last
 * mail box is kept outside the object, so it is shared by all groups and outlives them.
 */
#include "screens/main/BrennmarFunButtonGroup.h"

#include <iterator>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/MISprite.h"
#include "model/alliance/Alliance.h"
#include "protocol/alliance/ProtocolAllianceQueryMember.h"
#include "protocol/campaign/ProtocolQueryCampaignData.h"
#include "protocol/items/ProtocolQueryInventory.h"
#include "protocol/mail/ProtocolQueryContact.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "protocol/quests/ProtocolNobleTitleQuery.h"
#include "protocol/quests/ProtocolQuestQuery.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/BrennmarFunButtonGroupTableView.h"
#include "screens/main/HudImages.h"
#include "screens/main/ScreenSeams.h"

namespace {

// Each name serves three purposes: its place sets the button order, "tag_<name>.png" is its icon,
// and the table view compares it to choose the action, the feature lock and the counter. A new
// name needs its picture and a branch in onItemTouched(), or tapping it does nothing.
const char* const kFunctions[] = {"settings", "quest", "campaign", "mail", "alliance", "inventory", "gear",
                                  "forge",    "shop",  "demesne",  "rank", "contact",  "help"};

int32_t s_lastMailBox = 0;

// The reply opens its screen only when it succeeded; a failure is dropped without a word.
void openFromReply(MIProtocol* protocol)
{
    if (protocol->getResult() != 0) return;
    // The code identifies the concrete protocol class, which is what makes the casts below valid.
    switch (protocol->getCode()) {
        case ProtocolQueryContact::kCode:
            ScreenSeams::showPopup(ScreenNames::kContactPopupLayer, 0,
                                   static_cast<ProtocolQueryContact*>(protocol)->getContacts());
            break;
        case ProtocolQueryMailList::kCode:
            // The mail list reads the mails and both unread counts from the reply.
            ScreenSeams::showPopup(ScreenNames::kMailListPopupLayer, 0, protocol);
            break;
        case ProtocolAllianceQueryMember::kCode: {
            auto* query = static_cast<ProtocolAllianceQueryMember*>(protocol);
            // A reply with an alliance opens the alliance screen; without one, the list of
            // alliances is handed to the screen for players who have none.
            if (query->getAlliance() != nullptr) {
                ScreenSeams::showPopup(ScreenNames::kAlliancePopupLayer, 0, query->getAlliance());
            } else {
                ScreenSeams::showPopup(ScreenNames::kNoAlliancePopupLayer, 0, query->getAlliances());
            }
            break;
        }
        case ProtocolQueryInventory::kCode:
            // Opens with no data from the reply.
            ScreenSeams::showPopup(ScreenNames::kInventoryPopupLayer, 0, nullptr);
            break;
        case ProtocolQueryCampaignData::kCode:
            // No campaign preselected.
            ScreenSeams::replaceMainLayer(ScreenNames::kCampaignMainLayer, -1, nullptr);
            break;
        case ProtocolNobleTitleQuery::kCode:
            ScreenSeams::showPopup(ScreenNames::kNobleTitlePopupLayer);
            break;
        case ProtocolQuestQuery::kCode:
            ScreenSeams::showPopup(ScreenNames::kQuestListPopupLayer, 0,
                                   static_cast<ProtocolQuestQuery*>(protocol)->getQuests());
            break;
        default:
            break;
    }
}

// Whether the reply answers a query of the buttons rather than a refresh of an open screen.
bool isButtonQuery(MIProtocol* protocol)
{
    switch (protocol->getCode()) {
        case ProtocolQueryContact::kCode:
            return static_cast<ProtocolQueryContact*>(protocol)->getPurpose() == 0;
        case ProtocolQueryMailList::kCode:
            return static_cast<ProtocolQueryMailList*>(protocol)->isRefresh() == 0;
        case ProtocolAllianceQueryMember::kCode:
            return static_cast<ProtocolAllianceQueryMember*>(protocol)->isRefresh() == 0;
        // These four are accepted by their code alone, so a successful reply of theirs that gets
        // this far opens its screen whoever sent the query.
        case ProtocolQueryInventory::kCode:
        case ProtocolQueryCampaignData::kCode:
        case ProtocolNobleTitleQuery::kCode:
        case ProtocolQuestQuery::kCode:
            return true;
        default:
            return false;
    }
}

}  // namespace

BrennmarFunButtonGroup::~BrennmarFunButtonGroup()
{
    // Balances the retain in layout(). The pointer is still null if layout() never ran.
    if (m_tableView != nullptr) m_tableView->release();
}

BrennmarFunButtonGroup* BrennmarFunButtonGroup::create(const CCRect& relativeRect, int touchPriority,
                                                       CCNode* parent)
{
    auto* group = new BrennmarFunButtonGroup();
    group->autorelease();
    // The rectangle and the touch priority must be set before init(): layout() measures the icons
    // against this node's size and passes the priority on to the table.
    coverRelativeRect(group, relativeRect, parent);
    group->setTouchPriority(touchPriority);
    group->init();
    parent->addChild(group);
    return group;
}

CCArray* BrennmarFunButtonGroup::createFunctionNames()
{
    auto* names = CCArray::create();
    for (const char* name : kFunctions) names->addObject(CCString::create(name));
    return names;
}

int32_t BrennmarFunButtonGroup::getLastMailBox()
{
    return s_lastMailBox;
}

void BrennmarFunButtonGroup::setLastMailBox(int32_t box)
{
    s_lastMailBox = box;
}

bool BrennmarFunButtonGroup::init()
{
    if (!CCNode::init()) return false;
    setTag(kTag);
    layout();
    return true;
}

void BrennmarFunButtonGroup::layout()
{
    // The pictures have to be loaded before imageWidthRatio() below, which needs the picture's
    // width.
    loadHudImages({"tag_alliance.png", "bg_text_6.png", "bg_red_circle.png"});
    for (const char* name : kFunctions) {
        const std::string icon = "tag_" + std::string(name) + ".png";
        loadHudImages({icon.c_str()});
    }
    // x is the width of one icon as a fraction of the strip. With x = 0.1 the strip shows 1 / 0.1
    // - 0.5 = 9.5 cells, each about 0.105 wide. Without a width the count is 13, one cell for each
    // name.
    const float x = imageWidthRatio("tag_alliance.png", 0.9f, this);
    m_background = MISprite::create("bg_text_6.png", CCRect(0.5f, 0.5f, 1.0f, 1.0f), this, 1);
    // Each cell a little wider than one icon. An icon picture that did not load has no width to
    // size them by: then all the buttons share the row.
    const float cells = x > 0 ? 1.0f / x - 0.5f : static_cast<float>(std::size(kFunctions));
    m_tableView = BrennmarFunButtonGroupTableView::create(CCRect(0.5f, 0.5f, 1.0f, 1.0f), cells,
                                                          getTouchPriority(), this);
    // The group's own reference, given back in the destructor; it keeps m_tableView valid
    // independently of the child list.
    m_tableView->retain();
    m_tableView->setData(createFunctionNames(), 1);
}

void BrennmarFunButtonGroup::refreshCounters()
{
    // Needs the table that layout() creates, so it must not run before init().
    m_tableView->refreshVisibleCells();
}

bool BrennmarFunButtonGroup::handleNetworkResult(MIProtocol* protocol)
{
    if (MINode::handleNetworkResult(protocol)) return true;
    // Returning false leaves the reply to other handlers, such as the open screen that asked for a
    // refresh.
    if (!isButtonQuery(protocol)) return false;
    openFromReply(protocol);
    // Handled even when the query failed and no screen was opened.
    return true;
}

void BrennmarFunButtonGroup::updateByData()
{
    MINode::updateByData();
    refreshCounters();
}

void BrennmarFunButtonGroup::updateBySecond()
{
    MINode::updateBySecond();
    // The counts are read from the player when a cell is filled, so the cells are refilled each
    // second to keep up with changes.
    refreshCounters();
}
