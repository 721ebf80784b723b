/*
 * Declares a popup bound to one alliance and one of its members. Its button handlers start the
 * actions, and the two result handlers receive what message boxes and the network send back.
 */
#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class Alliance;
class Player;
class PlayerSprite;

// What a member can do with another: reinforce, write, befriend or block, set the title, expel.
class AllianceMemberOptionLayer : public BrennmarPopupLayer
{
public:
    ~AllianceMemberOptionLayer() override;
    static AllianceMemberOptionLayer* create(Alliance* alliance, Player* member);

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onReinforce(CCObject* sender);
    void onSendMail(CCObject* sender);
    void onAddContact(CCObject* sender);
    void onBlockContact(CCObject* sender);
    void onSetTitle(CCObject* sender);
    void onExpel(CCObject* sender);

    Player* getMember() const { return m_member; }

private:
    // Private, so that instances are made through create().
    AllianceMemberOptionLayer(Alliance* alliance, Player* member);

    // Both objects are held for the popup's whole life.
    Retained<Alliance> m_alliance;
    Retained<Player> m_member;
};
