#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCNode;
class CCObject;
class MIRadioGroup;
class PlayerBasicPage;
class PlayerHeroSkillPage;

// The player's own sheet: the basic page and the hero skill page behind two tabs. It answers the
// skill requests of the skill page and the skill detail, and the reset confirmation.
class PlayerPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kPlayerPopup;

    ~PlayerPopupLayer() override;
    static PlayerPopupLayer* create();

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    const char* getHelpFileName() override { return "player.hlp"; }

    void onBasicTabClicked(CCObject* sender = nullptr);
    // The skill page shows only once the hero's skills have been read again.
    void onSkillTabClicked(CCObject* sender = nullptr);

    PlayerBasicPage* getBasicPage() const { return m_basicPage; }
    PlayerHeroSkillPage* getSkillPage() const { return m_skillPage; }
    CCNode* getBasicTab() const { return m_basicTab; }
    CCNode* getSkillTab() const { return m_skillTab; }
    MIRadioGroup* getTabs() const { return m_tabs; }

private:
    PlayerPopupLayer();

    Retained<PlayerBasicPage> m_basicPage;
    Retained<PlayerHeroSkillPage> m_skillPage;
    Retained<MIRadioGroup> m_tabs;
    Retained<MIRadioGroup> m_pages;
    Retained<CCNode> m_basicTab;
    Retained<CCNode> m_skillTab;
};
