/*
 * Builds the fight at a lair from the reply, which holds a level id, the fight itself and a
 * property update, in that order. The return place is not sent by this class; it is kept until the
 * reply arrives and then given to the fight together with the army.
 */
#include "protocol/map/ProtocolMapAttackLairLevel.h"

#include "core/CCLog.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/Level.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/campaign/LevelCombatData.h"
#include "model/map/WorldMapCoord.h"
#include "protocol/ProtocolFields.h"
#include "protocol/campaign/ProtocolFightRequest.h"

namespace {
constexpr int32_t kLairFight = 1;
}

ProtocolMapAttackLairLevel::ProtocolMapAttackLairLevel(WorldMapCoord* returnTarget, TroopArmy* army)
    : ProtocolArmyRequest(kCode, army), m_returnTarget(returnTarget)
{
    if (m_returnTarget != nullptr) m_returnTarget->retain();
}

ProtocolMapAttackLairLevel::~ProtocolMapAttackLairLevel()
{
    if (m_returnTarget != nullptr) m_returnTarget->release();
}

void ProtocolMapAttackLairLevel::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t levelId = buffer->readInt32();
    // The id is checked before the lookup, so a cut reply does not search for a level the server
    // did not name.
    if (!ModelRead::intact(buffer)) return;
    Level* level = CampaignCache::sharedCampaignCache()->findLevel(levelId);
    // An unknown level is logged but does not end the reading here; the fight is then created with
    // a null level.
    if (level == nullptr) CCLog("protocol %d: no level %d", getCode(), levelId);
    LevelCombatData* fight = LevelCombatData::create(level, kLairFight);
    // The property update follows the fight in the buffer, so it is read only if the fight was
    // read; a negative result counts as a failure.
    const bool ok =
        ProtocolFightRequest::readFight(fight, buffer) && ProtocolFields::readPropertyUpdate(buffer) >= 0;
    if (ProtocolFields::readsHeld(this, ok)) {
        fight->setTarget(m_returnTarget);
        fight->setArmy(getArmy());
    }
    fight->release();
}

void ProtocolMapAttackLairLevel::onFailure()
{
    // No lair attack times left.
    if (getErrorCode() != ProtocolFields::kErrorNotEnough) return;
    // This error alone changes something here: the local count drops to 0, as it does when the
    // march to a lair is refused.
    Player::sharedPlayer()->setLairAttackTimes(0);
}
