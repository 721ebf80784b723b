#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class Player;

// What the friend and block options share: the small panel with the contact's card above two
// columns of buttons, closing once their request succeeded.
class ContactOptionPopupLayer : public BrennmarPopupLayer
{
public:
    ~ContactOptionPopupLayer() override;

    bool handleNetworkResult(MIProtocol* protocol) override;

    Player* getContact() const { return m_contact; }

protected:
    struct Button
    {
        const char* key;
        bool right;
        float y;
        SEL_MenuHandler action;
    };

    ContactOptionPopupLayer(int tag, Player* contact);
    // The panel, the card centred at cardY and the buttons.
    void build(float cardY, std::initializer_list<Button> buttons);
    void addContact(uint8_t kind);
    void deleteContact(uint8_t kind);

private:
    Retained<Player> m_contact;
};
