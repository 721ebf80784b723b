#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class ContactTableView;
class MIRadioGroup;
class Player;

// The friends or the blocked players, switched with two tabs; a row opens what can be done with
// the contact. In pick mode (the composer's) there are no tabs and a row hands the friend back.
class ContactPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kContactPopup;
    static constexpr uint8_t kBlocked = 0;
    static constexpr uint8_t kFriends = 1;

    ~ContactPopupLayer() override;
    // Autoreleased.
    static ContactPopupLayer* create(bool pickMode, CCArray* contacts);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    const char* getHelpFileName() override { return "contact_list.hlp"; }

    void onTabClicked(CCObject* sender);
    void onContactTouched(Player* contact);

    bool isPickMode() const { return m_pickMode; }
    int32_t getContactKind() const { return m_kind; }
    ContactTableView* getTable() const { return m_table; }
    // The unselected tab button of the friends (1) or the blocked list (0), or null.
    CCNode* getTabButton(uint8_t kind) const;

private:
    ContactPopupLayer();

    bool m_pickMode = false;
    Retained<CCArray> m_contacts;
    int32_t m_kind = kFriends;
    Retained<MIRadioGroup> m_tabs;
    Retained<ContactTableView> m_table;
    CCNode* m_friendTab = nullptr;
    CCNode* m_blockTab = nullptr;
};
