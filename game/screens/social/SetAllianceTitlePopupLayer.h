/*
 * Declares a popup bound to one alliance and one member, with a callback for each title. A choice
 * leads to sendTitle(), directly or after a confirmation, and the reply comes back through
 * handleNetworkResult().
 */
#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class Alliance;
class Player;

// The leader gives a member a title: leader (after a confirmation), chancellor or plain member.
class SetAllianceTitlePopupLayer : public BrennmarPopupLayer
{
public:
    ~SetAllianceTitlePopupLayer() override;
    static SetAllianceTitlePopupLayer* create(Alliance* alliance, Player* member);

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onLeader(CCObject* sender);
    void onChancellor(CCObject* sender);
    void onMember(CCObject* sender);

private:
    SetAllianceTitlePopupLayer(Alliance* alliance, Player* member);
    void sendTitle(int32_t title);

    // Both are kept for the popup's life, because sendTitle() needs them after the prompt too.
    Retained<Alliance> m_alliance;
    Retained<Player> m_member;
};
