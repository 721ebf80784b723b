/*
 * Lets the player edit the push switches in a private copy of the server's string. The table works
 * on m_switches through a pointer, so row touches, "default" and "ok" all see the same characters.
 * "ok" sends the whole string, and a reply with result 0 closes the popup; any other result leaves
 * it open with the edits kept.
 */
#include "screens/other/PushConfigPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "protocol/account/ProtocolConfigNotifySettings.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/other/PushConfigTableView.h"

// Copies the characters, so edits do not reach the caller's buffer. A null pointer is not allowed,
// since std::string cannot be built from one.
PushConfigPopupLayer::PushConfigPopupLayer(const char* switches) : m_switches(switches) {}

PushConfigPopupLayer::~PushConfigPopupLayer() = default;

PushConfigPopupLayer* PushConfigPopupLayer::create(const char* switches)
{
    auto* popup = new PushConfigPopupLayer(switches);
    popup->autorelease();
    return popup;
}

bool PushConfigPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float p = 0.7f * getAspectScale();
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, p, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    addCloseAndHelpButtons(p, 0.9f);
    MISprite::create("title_text_bg_1.png",
                     CCRect(0.5f, 0.8735f, imageWidthRatio("title_text_bg_1.png", 0.072f, this), 0.072f), this, 1);
    MILabelTTF::create(getString("push_config"), 0.036f, CCRect(0.5f, 0.8735f, p, 0.072f), this, 1, 1, 1)
        ->setColor(ccColor3B{255, 204, 17});

    m_table = PushConfigTableView::create(CCRect(0.5f, 0.51125f, 0.9f * p, 0.5985f), 6.1f, getTouchPriority(), this,
                                          &m_switches);
    CCArray* indexes = CCArray::create();
    // The rows are the indexes 0 to size - 1, not the characters, so a flipped switch needs no new
    // row data. An empty string gives no rows.
    for (size_t i = 0; i < m_switches.size(); ++i) indexes->addObject(CCInteger::create(static_cast<int>(i)));
    m_table->setData(indexes, 1);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");

    const float b = imageWidthRatio("bg_button_7.png", 0.1035f, this);
    const struct
    {
        // The outer button edges line up with the table's. With p = 0.7 and b = 0.2 the centres
        // are 0.285 and 0.715, the edges 0.185 and 0.815, and the table is 0.63 wide around 0.5.
        const char* key;
        float x;
        SEL_MenuHandler action;
    } buttons[] = {{"ok", 0.5f - 0.45f * p + b / 2, menu_selector(PushConfigPopupLayer::onOkClicked)},
                   {"default", 0.5f + 0.45f * p - b / 2, menu_selector(PushConfigPopupLayer::onDefaultClicked)}};
    for (const auto& button : buttons) {
        ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString(button.key),
                               CCRect(button.x, 0.14225f, b, 0.1035f), getTouchPriority(), this, this, button.action)
            ->setTextColor(ccColor3B{255, 255, 255});
    }
    return true;
}

void PushConfigPopupLayer::onOkClicked(CCObject*)
{
    ScreenActions::send(new ProtocolConfigNotifySettings(CCString::create(m_switches.c_str())));
}

void PushConfigPopupLayer::onDefaultClicked(CCObject*)
{
    // Keeps the length, on which the row indexes depend: "010" becomes "111". Nothing is sent
    // until "ok".
    m_switches.assign(m_switches.size(), '1');
    m_table->refreshVisibleCells();
}

bool PushConfigPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    if (replyOf<ProtocolConfigNotifySettings>(protocol) == nullptr) return false;
    // A failed save still counts as handled.
    if (protocol->getResult() == 0) onCloseButton();
    return true;
}
