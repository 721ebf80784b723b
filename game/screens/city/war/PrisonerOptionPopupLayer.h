#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCNode;
class CCObject;
class Player;

// One held hero: the owner's card and four actions, find the owner's city, release, rename the
// owner, execute. A release or execution that ends the captivity takes the prisoner off the list.
class PrisonerOptionPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kPrisonerOptionPopup;

    ~PrisonerOptionPopupLayer() override;
    // Autoreleased; null without a prisoner.
    static PrisonerOptionPopupLayer* create(Player* prisoner);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onLocateClicked(CCObject* sender = nullptr);
    void onReleaseClicked(CCObject* sender = nullptr);
    void onRenameClicked(CCObject* sender = nullptr);
    void onExecuteClicked(CCObject* sender = nullptr);

    Player* getPrisoner() const { return m_prisoner; }

private:
    PrisonerOptionPopupLayer() = default;
    // Tells the prison that the prisoner left.
    void reportLeft();

    Retained<Player> m_prisoner;
    Retained<CCNode> m_card;
};
