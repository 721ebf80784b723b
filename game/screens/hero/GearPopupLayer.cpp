/*
 * Shows the player's gear as a table filtered by type, with tabs beside it and an amount line
 * below. A chosen tab passes through onTabSelected to showType, which stores the type, reads the
 * matching gear from the Player and then refreshes cells and amount. Opening the popup takes the
 * same path with the tab of the starting type. Replies to gear use and gear break requests lead
 * back to reload, which relies on the stored type to keep list and tab in step.
 */
#include "screens/hero/GearPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "data/gear/Gear.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/gear/ProtocolGearBreak.h"
#include "protocol/gear/ProtocolGearUse.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenTabs.h"
#include "screens/common/ScreenText.h"
#include "screens/hero/GearTableView.h"

namespace {

// The tab keys, bottom up: all, then the gear types.
constexpr const char* kGearTabKeys[] = {"all", "weapon", "armor", "helmet", "boot", "necklace", "ring"};
// Paired by index with kGearTabKeys: the entry at i is the type that the tab with key i lists. The
// loop in show runs over exactly these seven pairs, so a new tab needs an entry in both arrays and
// a higher loop bound.
constexpr int32_t kGearTabTypes[] = {GearPopupLayer::kAllTypes, 0, 1, 2, 3, 4, 5};

}  // namespace

GearPopupLayer::GearPopupLayer(int32_t firstType, bool singleType) : m_type(firstType), m_singleType(singleType)
{
    setTag(kTag);
}

GearPopupLayer::~GearPopupLayer() = default;

GearPopupLayer* GearPopupLayer::create(CCArray* filters)
{
    // Every opener names at least the type of the tab to select.
    const int32_t first = static_cast<CCInteger*>(filters->objectAtIndex(0))->getValue();
    // The count of filters decides the single-type mode, whatever the types are: {2} hides the
    // tabs, {2, 3} keeps all seven and selects type 2.
    auto* popup = new GearPopupLayer(first, filters->count() == 1);
    popup->autorelease();
    return popup;
}

bool GearPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float t = imageWidthRatio("bg_button_5.png", 0.1125f, this);
    const float w = 0.7f * getAspectScale();
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, w, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    addCloseAndHelpButtons(w, 0.9f);

    // The new group starts with one reference from new, and m_tabs takes its own. The release
    // gives up the first one, so the group lives as long as its holders need it and does not leak.
    auto* tabs = new MIRadioGroup();
    m_tabs = tabs;
    tabs->release();
    CCNode* first = nullptr;
    for (int i = 0; i < 7; ++i) {
        // The popup's right edge is at 0.5 + w / 2. Each tab is centred half its width beyond
        // that, less 0.15 of its width, so 15% of the tab overlaps the popup.
        const CCRect rect(0.5f + w / 2 + t / 2 - 0.15f * t, 0.13325f + 0.1125f * static_cast<float>(i), t, 0.1125f);
        CCNode* tab = ScreenTabs::add(m_tabs, kGearTabKeys[i], rect, getTouchPriority(), this, this,
                                      menu_selector(GearPopupLayer::onTabSelected), ScreenTabs::kWhiteText);
        // The type travels with the tab as its user object, which is where onTabSelected finds it
        // again.
        tab->setUserObject(CCInteger::create(kGearTabTypes[i]));
        if (kGearTabTypes[i] == m_type) first = tab;
    }

    MISprite::create("title_text_bg_1.png", CCRect(0.5f, 0.8735f, imageWidthRatio("title_text_bg_1.png", 0.072f, this), 0.072f),
                     this, 1);
    ScreenText::label(getString("gear"), 0.036f, CCRect(0.5f, 0.8735f, w, 0.072f), this, 1, ScreenText::kGold);
    m_table = GearTableView::create(CCRect(0.5f, 0.5135f, 0.95f * w, 0.621f), 3.5f, getTouchPriority(), this);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    m_amountLabel = ScreenText::label("", 0.0414f, CCRect(0.5f, 0.13325f, 0.95f * w, 0.1035f), this,
                                      m_singleType ? 1 : 0, ScreenText::kGold);

    // Must follow the creation of the table and the amount label, since the selection fills both.
    // With a single type the tab is still selected first and the tabs are hidden afterwards.
    onTabSelected(first);
    if (m_singleType) m_tabs->hideAll();
    return true;
}

void GearPopupLayer::onTabSelected(CCObject* sender)
{
    // The sender may be a node inside the tab, so the walk goes upward until a node carries a
    // CCInteger. A null sender ends the loop at once and leaves the list as it is.
    for (auto* node = dynamic_cast<CCNode*>(sender); node != nullptr; node = node->getParent()) {
        if (auto* type = dynamic_cast<CCInteger*>(node->getUserObject())) {
            ScreenTabs::selectBySender(m_tabs, node);
            showType(type->getValue());
            return;
        }
    }
}

void GearPopupLayer::showType(int32_t type)
{
    m_type = type;
    // The reload comes first because updateByData takes the amount from the table's data.
    reload();
    updateByData();
}

void GearPopupLayer::reload()
{
    m_table->setData(Player::sharedPlayer()->getGearsOfType(m_type), 1);
}

void GearPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    m_table->refreshVisibleCells();
    // The first number counts the listed pieces, so it changes with the selected tab, while the
    // maximum is the same for every tab.
    ScreenText::setText(m_amountLabel, safeFormat("%s:%d/%d", getString("amount"), static_cast<int>(m_table->getData()->count()),
                                                  GameData::sharedGameData()->getGearMax()));
}

bool GearPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool success = protocol->getResult() == 0;
    if (replyOf<ProtocolGearUse>(protocol) != nullptr) {
        if (success) reload();
        return false;
    }
    if (replyOf<ProtocolGearBreak>(protocol) != nullptr) {
        // An already-done error is handled like a success: the list is read again and the amount
        // follows it.
        if (success || protocol->getErrorCode() == ErrorCode::kAlreadyDone) {
            reload();
            updateByData();
        }
        return false;
    }
    return false;
}
