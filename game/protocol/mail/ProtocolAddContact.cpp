#include "protocol/mail/ProtocolAddContact.h"

#include "model/Player.h"

void ProtocolAddContact::onSuccess()
{
    Player* self = Player::sharedPlayer();
    // A friend is never blocked at the same time.
    if (getContactKind() == 1) {
        self->removeBlocked(getPlayer()->getPlayerId());
    } else if (getContactKind() == 0) {
        self->addBlocked(getPlayer()->getPlayerId());
    }
}
