/*
 * Takes the skill points and a property update from the reply, then empties the hero's skill list;
 * a reply that does not hold leaves points and skills as they were.
 */
#include "protocol/account/ProtocolHeroSkillReset.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"

void ProtocolHeroSkillReset::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t skillPoints = buffer->readInt32();
    // The update follows the points and is tried only if they were there; -1 means it could not be
    // read.
    const bool ok = !buffer->isOverrun() && ProtocolFields::readPropertyUpdate(buffer) != -1;
    Player* player = Player::sharedPlayer();
    if (!ProtocolFields::readsHeld(this, ok)) return;
    // What accrued under the old skills' effects is kept before they go.
    player->updateResources();
    Hero* hero = player->getHero();
    hero->setSkillPoints(skillPoints);
    hero->getSkills()->removeAllObjects();
}

void ProtocolHeroSkillReset::onFailure()
{
    ProtocolFields::readShortfall(this);
}
