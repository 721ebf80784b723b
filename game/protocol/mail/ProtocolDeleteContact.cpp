#include "protocol/mail/ProtocolDeleteContact.h"

#include "model/Player.h"

void ProtocolDeleteContact::onSuccess()
{
    Player* self = Player::sharedPlayer();
    // Friends are not kept locally; only the blocked list is.
    if (getContactKind() != 0) return;
    self->removeBlocked(getPlayer()->getPlayerId());
}
