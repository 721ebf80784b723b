/*
 * Runs the sliding chat panel: two tabs, a language button, an input field and a scrolling list of
 * messages. create() stores the first messages and show() builds the nodes, ending with
 * setLanguageChannel(), through which later replies also replace the list. A tab press only sends
 * a query; the tab itself changes in handleNetworkResult() once the server has answered. The
 * current tab lives in ChatChannelCache rather than in the panel, and the tab handlers, the query
 * replies and the pushes in handleNotify() are checked against it.
 */
#include "screens/chat/BrennmarChatPanel.h"

#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/chat/BanWordCache.h"
#include "data/chat/ChatChannel.h"
#include "data/chat/ChatChannelCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/ToastSprite.h"
#include "model/Chat.h"
#include "model/Player.h"
#include "protocol/chat/ProtocolQueryChat.h"
#include "protocol/chat/ProtocolSelectChatChannel.h"
#include "protocol/chat/ProtocolSendChat.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "protocol/push/ProtocolNotifyChat.h"
#include "screens/chat/ChatContainer.h"
#include "screens/chat/SelectLanguageLayer.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"

namespace {

constexpr uint8_t kKingdomTab = 0;
constexpr uint8_t kAllianceTab = 1;
const ccColor3B kButtonText{223, 204, 190};
const ccColor3B kWhite{255, 255, 255};
const ccColor3B kInputText{95, 78, 60};
const CCRect kListRect(0.375f, 0.40425f, 0.675f, 0.7315f);

const char* const kImages[] = {"bg_popup_4.png", "bg_tab_brown.png",        "bg_tab_gray.png",
                               "bg_popup_6.png", "bg_button_4.png",         "bg_editbox_white.png",
                               "bg_empty.png",   "bg_button_2.png",         "button_fold.png",
                               "bg_popup_5.png", "frame_face.png",          "bg_text_10.png",
                               "tag_vip.png",    "bg_text_9.png",           "char_map_red.png",
                               "line_brown.png", "bg_black_transparent.png"};

void toastText(const std::string& text)
{
    ToastSprite::showToast(text.c_str());
}

// The reason the text may not be sent now, or empty when it may.
std::string refusalOf(const char* text)
{
    if (text[0] == '\0') return getString("chat_content_cannot_be_empty");
    if (hasInvalidInputChars(text)) return getString("input_contain_invalid_char");
    GameData* data = GameData::sharedGameData();
    const int max = data->getChatTextLengthMax();
    // Counts characters, not bytes, so a two-byte letter uses up one place of the limit.
    if (utf8Length(text) > max) return safeFormat(getString("chat_content_too_long"), max);
    // A last time of 0 skips the wait. With a cooldown of 5000 ms, a message 4999 ms after the
    // last is refused and one at 5000 ms passes.
    const int64_t last = Player::sharedPlayer()->getLastChatTime();
    if (last != 0 && currentTimeMillis() - last < data->getChatCooldown())
        return getString("chat_is_not_cooldown");
    return std::string();
}

}  // namespace

BrennmarChatPanel::BrennmarChatPanel()
{
    // Made here rather than in show(), so the destructor can release it without a null check; the
    // members made in show() do need one, as a panel may go without ever being shown.
    m_tabGroup = new MIRadioGroup();
}

BrennmarChatPanel::~BrennmarChatPanel()
{
    if (m_languageButton != nullptr) m_languageButton->release();
    m_tabGroup->release();
    if (m_scrollView != nullptr) m_scrollView->release();
    if (m_chatContainer != nullptr) m_chatContainer->release();
    if (m_editBox != nullptr) m_editBox->release();
    if (m_chats != nullptr) m_chats->release();
}

BrennmarChatPanel* BrennmarChatPanel::create(CCArray* chats, int32_t channelId, bool channelChoiceNeeded)
{
    auto* panel = new BrennmarChatPanel();
    panel->autorelease();
    panel->setTag(kTag);
    panel->setAnimationStyle(kSlideFromLeft);
    // The panel keeps its own reference, because show() reads the messages only later. Replies
    // that bring other messages go straight to the container and leave m_chats alone.
    chats->retain();
    panel->m_chats = chats;
    panel->m_channelId = channelId;
    panel->m_channelChoiceNeeded = channelChoiceNeeded;
    for (const char* image : kImages) panel->addImageResource(image, false);
    return panel;
}

bool BrennmarChatPanel::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const int priority = getTouchPriority();
    const float b = imageWidthRatio("bg_tab_brown.png", 0.0828f, this);
    const float w4 = imageWidthRatio("bg_button_4.png", 0.0897f, this);
    const float w2 = imageWidthRatio("bg_button_2.png", 0.0897f, this);
    const float wf = imageWidthRatio("button_fold.png", 0.14f, this);

    MIScale9Sprite::create("bg_popup_4.png", CCRect(0.375f, 0.885f, 0.75f, 0.23f), CCRect(14, 12, 65, 38),
                           this, 1);
    struct Tab
    {
        const char* key;
        float x;
        SEL_MenuHandler action;
    };
    // The two tabs lie side by side with a gap of 0.01125: with b 0.2 the centres are 0.1225 and
    // 0.33375.
    for (const Tab& tab :
         {Tab{"kingdom", b / 2 + 0.0225f, menu_selector(BrennmarChatPanel::onKingdomTabClicked)},
          Tab{"alliance", b / 2 + 0.0225f + b + 0.01125f,
              menu_selector(BrennmarChatPanel::onAllianceTabClicked)}}) {
        const CCRect rect(tab.x, 0.9374f, b, 0.0828f);
        // The selected look has no target or selector, so pressing the open tab does nothing.
        ButtonLabelTTF* on = ButtonLabelTTF::create("bg_tab_gray.png", "bg_tab_gray.png", getString(tab.key),
                                                    rect, priority, this, nullptr, nullptr);
        ButtonLabelTTF* off =
            ButtonLabelTTF::create("bg_tab_brown.png", "bg_tab_brown.png", getString(tab.key), rect, priority,
                                   this, this, tab.action);
        // The input bar added further down is at z 2, so the selected tab overlaps it and the
        // unselected one is partly hidden behind it: the tabs reach down to 0.896 and the bar up
        // to 0.908.
        reorderChild(on, 3);
        reorderChild(off, 1);
        for (ButtonLabelTTF* button : {on, off}) {
            button->setTextColor(kWhite);
            button->getLabel()->enableShadow();
        }
        auto* item = new MIRadioGroupItem(on, off);
        // The order counts: other methods fetch the kingdom tab as item 0 and the alliance tab as
        // item 1. The group keeps the item, so the local reference is released afterwards.
        m_tabGroup->addItem(item);
        item->release();
    }

    addChild(MIScale9Sprite::create("bg_popup_6.png", CCRect(0.375f, 0.839f, 0.75f, 0.138f), CCRect(11, 10, 73, 43), this, 0),
             2);
    m_languageButton = ButtonLabelTTF::create("bg_button_4.png", "bg_button_4.png", "",
                                              CCRect(w4 / 2 + 0.0375f, 0.839f, w4, 0.0897f), priority, this,
                                              this, menu_selector(BrennmarChatPanel::onLanguageClicked));
    m_languageButton->retain();
    m_languageButton->setTextColor(kButtonText);
    reorderChild(m_languageButton, 3);
    // f is what the two buttons leave over. The field runs from w4 + 0.0225 to 0.675 - w2, which
    // puts its left end 0.015 under the language button, drawn above it at z 3.
    const float f = 0.6375f - w4 - w2 + 0.015f;
    addChild(MIScale9Sprite::create("bg_editbox_white.png", CCRect(f / 2 + w4 + 0.0225f, 0.839f, f, 0.06279f),
                                    CCRect(13, 14, 29, 18), this, 0),
             2);
    // The area for typing is narrower than the field drawn behind it, leaving 0.0225 free on the
    // left and 0.0075 on the right.
    const float g = f - 0.03f;
    m_editBox = MIEditBox::create(CCRect(g / 2 + w4 + 0.045f, 0.839f, g, 0.06279f), priority, this,
                                  "bg_empty.png", CCRect(1, 1, 1, 1), 0);
    m_editBox->retain();
    addChild(m_editBox, 2);
    m_editBox->setFontColor(kInputText);
    m_editBox->setMaxLength(GameData::sharedGameData()->getChatTextLengthMax());
    // The button's right edge comes to 0.7125 whatever the image widths, in line with the list
    // below.
    ButtonLabelTTF* send =
        ButtonLabelTTF::create("bg_button_2.png", "bg_button_2.png", getString("send"),
                               CCRect(w2 / 2 + g + w4 + 0.09f, 0.839f, w2, 0.0897f), priority, this, this,
                               menu_selector(BrennmarChatPanel::onSendClicked));
    send->setTextColor(kButtonText);
    reorderChild(send, 2);
    MIMenuItemImage* fold = MIMenuItemImage::create("button_fold.png", "button_fold.png",
                                                    CCRect(0.75f + wf / 2 - 0.01875f, 0.5f, wf, 0.14f), this,
                                                    this, menu_selector(BrennmarChatPanel::onFoldClicked));
    addMenuWithItems(this, priority, fold, nullptr);

    MIScale9Sprite::create("bg_popup_5.png", CCRect(0.375f, 0.4f, 0.75f, 0.8f), CCRect(12, 14, 72, 41), this,
                           1);
    m_scrollView = MIScrollView::create(kListRect, priority, this, nullptr, 1);
    m_scrollView->retain();
    m_scrollView->setDirection(kCCScrollViewDirectionVertical);
    // The container starts empty and is filled by setLanguageChannel() at the end, after the
    // scroll offset is set.
    auto* empty = new CCArray();
    empty->init();
    m_chatContainer =
        ChatContainer::create(empty, kListRect, m_scrollView->getWorldBoundingBox(), priority, this);
    empty->release();
    m_chatContainer->retain();
    m_scrollView->setContainer(m_chatContainer);

    const uint8_t tab = ChatChannelCache::sharedChatChannelCache()->getCurrentTab();
    auto* current =
        static_cast<MIRadioGroupItem*>(m_tabGroup->getItems()->objectAtIndex(tab == kAllianceTab ? 1 : 0));
    m_tabGroup->select(current->getOnNode());
    // The bottom of the list in view; it stays there as the list grows upwards.
    const CCSize view = m_scrollView->getViewSize();
    m_scrollView->setContentOffset(CCPoint((view.width - m_chatContainer->getContentSize().width) / 2, 0));
    setLanguageChannel(m_channelId, m_chats);
    return true;
}

void BrennmarChatPanel::setLanguageChannel(int32_t channelId, CCArray* chats)
{
    m_channelId = channelId;
    // A channel id the server names and the channel list lacks hides the button.
    ChatChannel* channel = ChatChannelCache::sharedChatChannelCache()->getChatChannel(channelId);
    m_languageButton->setVisible(channel != nullptr);
    if (channel != nullptr) m_languageButton->setText(channel->getText()->getCString());
    // The messages are replaced even when the channel is unknown and the button hidden.
    m_chatContainer->setChats(chats);
}

void BrennmarChatPanel::sendTabQuery(uint8_t tab, CCObject* tabNode)
{
    auto* query = new ProtocolQueryChat(tab, 1);
    // Travels with the query so that the reply can select the right tab; with a null node the
    // reply selects none.
    query->setTabNode(dynamic_cast<CCNode*>(tabNode));
    MI::sharedMI()->sendProtocol(query, true);
}

void BrennmarChatPanel::onKingdomTabClicked(CCObject*)
{
    // Nothing is asked when this tab is already the current one. The cache is not touched here;
    // the reply sets it, so a failed query leaves the old tab and its messages in place.
    if (ChatChannelCache::sharedChatChannelCache()->getCurrentTab() != kAllianceTab) return;
    sendTabQuery(kKingdomTab,
                 static_cast<MIRadioGroupItem*>(m_tabGroup->getItems()->objectAtIndex(0))->getOnNode());
}

void BrennmarChatPanel::onAllianceTabClicked(CCObject*)
{
    if (ChatChannelCache::sharedChatChannelCache()->getCurrentTab() != kKingdomTab) return;
    sendTabQuery(kAllianceTab,
                 static_cast<MIRadioGroupItem*>(m_tabGroup->getItems()->objectAtIndex(1))->getOnNode());
}

void BrennmarChatPanel::onLanguageClicked(CCObject*)
{
    MIMainLayer::getCurrentMainLayer()->showPopup(SelectLanguageLayer::create());
}

void BrennmarChatPanel::onSendClicked(CCObject*)
{
    const std::string text = m_editBox->getText();
    // The checks run on the text as typed; the ban-word filter is applied afterwards to what is
    // sent.
    const std::string refusal = refusalOf(text.c_str());
    if (!refusal.empty()) {
        toastText(refusal);
        return;
    }
    // The field keeps its text until the server accepts the message, so a refused one can be
    // edited and sent again.
    MI::sharedMI()->sendProtocol(
        new ProtocolSendChat(CCString::create(BanWordCache::sharedBanWordCache()->filter(text.c_str()))), true);
}

void BrennmarChatPanel::onFoldClicked(CCObject*)
{
    onCloseButtonClicked();
}

void BrennmarChatPanel::showLayerFeatureTip()
{
    BrennmarPopupLayer::showLayerFeatureTip();
    if (!m_channelChoiceNeeded) return;
    // Cleared before the popup opens, so the language choice comes up by itself at most once per
    // panel.
    m_channelChoiceNeeded = false;
    MIMainLayer::getCurrentMainLayer()->showPopup(SelectLanguageLayer::create());
}

bool BrennmarChatPanel::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool succeeded = protocol->getResult() == 0;
    switch (protocol->getCode()) {
        case ProtocolSelectChatChannel::kCode:
            if (succeeded) {
                auto* select = static_cast<ProtocolSelectChatChannel*>(protocol);
                setLanguageChannel(select->getChannelId(), select->getChats());
            }
            // The panel has used the reply but does not claim it; a successful tab query, an added
            // contact and a chat push are treated likewise below.
            return false;
        case ProtocolSendChat::kCode: {
            auto* send = static_cast<ProtocolSendChat*>(protocol);
            if (succeeded) {
                m_editBox->setText("");
            } else if (protocol->getErrorCode() == ErrorCode::kRefused) {
                toastText(safeFormat(getString("no_enough_stronghold_level"), send->getRequiredLevel()));
            }
            return true;
        }
        case ProtocolQueryChat::kCode: {
            auto* query = static_cast<ProtocolQueryChat*>(protocol);
            if (!succeeded) {
                // This error is met when a player without an alliance asks for its chat. Other
                // errors are left unclaimed, and in neither case has the tab changed.
                if (protocol->getErrorCode() != ErrorCode::kMissing) return false;
                toastText(getString("please_join_alliance_first"));
                return true;
            }
            ChatChannelCache* cache = ChatChannelCache::sharedChatChannelCache();
            // A reply for the tab already open changes nothing, not even the messages shown.
            if (query->getChannelKind() == cache->getCurrentTab()) return false;
            cache->setCurrentTab(query->getChannelKind());
            setLanguageChannel(query->getChannelId(), query->getChats());
            // The heads-up strip's own query names no tab.
            if (query->getTabNode() != nullptr) m_tabGroup->select(query->getTabNode());
            return false;
        }
        case ProtocolAddContact::kCode: {
            auto* add = static_cast<ProtocolAddContact*>(protocol);
            // Only a successful contact of kind 0 with a player attached removes that player's
            // messages from the list.
            if (succeeded && add->getContactKind() == 0 && add->getPlayer() != nullptr)
                m_chatContainer->removeChatsOfPlayer(add->getPlayer()->getPlayerId());
            return false;
        }
        default:
            return false;
    }
}

bool BrennmarChatPanel::handleNotify(MIProtocol* push)
{
    if (BrennmarPopupLayer::handleNotify(push)) return true;
    auto* notify = replyOf<ProtocolNotifyChat>(push);
    if (notify == nullptr || notify->getChat() == nullptr) return false;
    const uint8_t tab = notify->isChannel1() ? kAllianceTab : kKingdomTab;
    // The container holds the open tab's messages. One for the other tab is dropped here; opening
    // that tab queries its messages anew.
    if (tab != ChatChannelCache::sharedChatChannelCache()->getCurrentTab()) return false;
    if (Player::sharedPlayer()->isBlocked(notify->getChat()->getSender()->getPlayerId())) return false;
    m_chatContainer->addChat(notify->getChat());
    return false;
}
