/*
 * Declares a popup that is given an array of alliances when it is made and offers three tabs, each
 * with its own callback, over a table, a create pane and a search pane. The constructor is
 * private, so outside code gets a popup through create().
 */
#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class AllianceCreateSprite;
class AllianceSearchSprite;
class AllianceTableView;
class ButtonLabelTTF;
class CCArray;
class MIRadioGroup;

// The alliance screen of a player without one: the alliances to join, a pane that founds one and
// a pane that looks one up by its number.
class NoAlliancePopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kNoAlliancePopup;

    // Defined outside the header, where the classes held by the Retained members are only forward
    // declarations.
    ~NoAlliancePopupLayer() override;
    static NoAlliancePopupLayer* create(CCArray* alliances);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    // Returns a string literal, so the pointer stays valid even after the popup is gone.
    const char* getHelpFileName() override { return "no_alliance.hlp"; }

    void onJoinTab(CCObject* sender);
    void onCreateTab(CCObject* sender);
    void onSearchTab(CCObject* sender);

    // These getters hand out the held pointer itself; a caller that keeps one beyond the popup's
    // life needs its own reference.
    AllianceTableView* getTable() const { return m_table; }
    AllianceCreateSprite* getCreatePane() const { return m_createPane; }
    AllianceSearchSprite* getSearchPane() const { return m_searchPane; }
    ButtonLabelTTF* getJoinTab() const { return m_joinTab; }
    ButtonLabelTTF* getCreateTab() const { return m_createTab; }
    ButtonLabelTTF* getSearchTab() const { return m_searchTab; }

private:
    explicit NoAlliancePopupLayer(CCArray* alliances);

    Retained<CCArray> m_alliances;
    Retained<MIRadioGroup> m_tabs;
    Retained<MIRadioGroup> m_panes;
    Retained<AllianceTableView> m_table;
    Retained<AllianceCreateSprite> m_createPane;
    Retained<AllianceSearchSprite> m_searchPane;
    Retained<ButtonLabelTTF> m_joinTab;
    Retained<ButtonLabelTTF> m_createTab;
    Retained<ButtonLabelTTF> m_searchTab;
};
