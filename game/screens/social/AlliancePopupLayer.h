#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class Alliance;
class AllianceApplicationPage;
class AllianceGiftPage;
class AllianceMemberPage;
class AllianceWarPage;
class ButtonLabelTTF;
class CircleNumSprite;
class ListTableView;
class MILabelTTF;
class MINode;
class MIProgressTimerEx;
class MIRadioGroup;
class MISprite;

// The alliance of the player: a header with portrait, name, number, level and notice, five tabs
// (members, shop, war, applications, gifts) each refreshed from the server before its page
// shows, and the alliance mail. The pages are plain tables; their replies are answered here.
class AlliancePopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kAlliancePopup;

    ~AlliancePopupLayer() override;
    // The player's alliance, as the member query, a join or a creation brings it; never null.
    static AlliancePopupLayer* create(Alliance* alliance);

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;
    void updateBySecond() override;
    const char* getHelpFileName() override { return "alliance.hlp"; }

    void onMemberTab(CCObject* sender);
    void onShopTab(CCObject* sender);
    void onWarTab(CCObject* sender);
    void onApplicationTab(CCObject* sender);
    void onGiftTab(CCObject* sender);
    void onSettings(CCObject* sender);
    void onChangeNotice(CCObject* sender);
    void onAllianceMail(CCObject* sender);

    Alliance* getAlliance() const { return m_alliance; }
    AllianceMemberPage* getMemberPage() const { return m_memberPage; }
    AllianceWarPage* getWarPage() const { return m_warPage; }
    AllianceApplicationPage* getApplicationPage() const { return m_applicationPage; }
    AllianceGiftPage* getGiftPage() const { return m_giftPage; }
    // The shop area's table of the alliance group; null without that group.
    ListTableView* getShopPage() const { return m_shopPage.get(); }
    ButtonLabelTTF* getSettingsButton() const { return m_settingsButton; }
    ButtonLabelTTF* getNoticeButton() const { return m_noticeButton; }
    MIProgressTimerEx* getExpBar() const { return m_expBar; }
    MILabelTTF* getNameLabel() const { return m_nameLabel; }
    // Badges of the war, application and gift tabs, index 0 to 2.
    CircleNumSprite* getBadge(int index) const;
    // The tab of the key ("member", "shop", "war", "application", "alliance_gift").
    ButtonLabelTTF* getTab(const char* key) const;

private:
    explicit AlliancePopupLayer(Alliance* alliance);
    void buildHeader(float panelWidth);
    void buildPages(float panelWidth);
    // The tab is the one the query remembered: every page query is sent by its tab.
    void selectPage(CCNode* tab, CCNode* page);
    void sendPageQuery(MIProtocol* query, CCNode* tab);
    bool isShown(CCNode* page) const;
    bool handlePageReply(MIProtocol* protocol);
    bool handleActionReply(MIProtocol* protocol);

    Retained<Alliance> m_alliance;
    CCRect m_portraitRect;
    Retained<MISprite> m_portrait;
    Retained<MILabelTTF> m_nameLabel;
    Retained<MILabelTTF> m_levelCaption;
    Retained<MIProgressTimerEx> m_expBack;
    Retained<MIProgressTimerEx> m_expBar;
    Retained<MILabelTTF> m_levelNumber;
    Retained<ButtonLabelTTF> m_settingsButton;
    Retained<MISprite> m_loyaltyTag;
    Retained<MILabelTTF> m_loyaltyLabel;
    Retained<ButtonLabelTTF> m_noticeButton;
    Retained<MILabelTTF> m_noticeLabel;
    Retained<MISprite> m_backdrop;
    Retained<CircleNumSprite> m_badges[3];
    Retained<AllianceMemberPage> m_memberPage;
    Retained<AllianceWarPage> m_warPage;
    Retained<AllianceApplicationPage> m_applicationPage;
    Retained<AllianceGiftPage> m_giftPage;
    Retained<ListTableView> m_shopPage;
    Retained<ButtonLabelTTF> m_tabs[5];
    Retained<MIRadioGroup> m_tabGroup;
    Retained<MIRadioGroup> m_pageGroup;
};
