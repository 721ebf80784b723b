/*
 * Holds what the march requests have in common: the target and troop choices they send, and the
 * reply they read. A successful reply passes through readMarchReply, which holds the troop counts
 * back until the march is read, then applies them and hands the march to keepMarch. A failure for
 * lack of troops goes to readLackingTroop, which corrects the player's own record. The message
 * keeps its own references to all four objects and drops them in the destructor.
 */
#include "protocol/army/ProtocolMarchRequest.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/EffectData.h"
#include "data/troops/TroopData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/map/WorldMapItem.h"
#include "model/orders/PendingOrder.h"
#include "protocol/DeferredRead.h"
#include "protocol/ProtocolFields.h"
#include "protocol/army/TroopParam.h"

namespace {
constexpr int32_t kTroopShort = 20009;
constexpr int32_t kProtectionEffect = 34;
}  // namespace

ProtocolMarchRequest::ProtocolMarchRequest(int32_t code, CCObject* target, CCArray* troops)
    : m_target(target), m_troops(troops)
{
    setCode(code);
    if (m_target != nullptr) m_target->retain();
    if (m_troops != nullptr) m_troops->retain();
}

ProtocolMarchRequest::~ProtocolMarchRequest()
{
    if (m_target != nullptr) m_target->release();
    if (m_troops != nullptr) m_troops->release();
    if (m_march != nullptr) m_march->release();
    if (m_lackingTroop != nullptr) m_lackingTroop->release();
}

void ProtocolMarchRequest::writeTargetCell(MISocketBuffer* buffer) const
{
    // The cast gives null both for a null target and for one that is not a map cell, such as a
    // player, so either case sends -1 and -1.
    auto* cell = dynamic_cast<WorldMapItem*>(m_target);
    buffer->writeInt32(cell != nullptr ? cell->getRow() : -1);
    buffer->writeInt32(cell != nullptr ? cell->getColumn() : -1);
}

void ProtocolMarchRequest::encodeCellAndTroops()
{
    MIProtocolResponse::encode();
    writeTargetCell(getSendBuffer());
    TroopParam::writeList(getSendBuffer(), m_troops);
}

void ProtocolMarchRequest::onSuccess()
{
    readMarchReply();
}

void ProtocolMarchRequest::onFailure()
{
    // Other errors leave the reply unread and the lacking troop null.
    if (getErrorCode() == kTroopShort) readLackingTroop();
}

bool ProtocolMarchRequest::readMarchReply()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    // The troop counts wait beside the reply until the march after them has been read.
    DeferredRead troops;
    PendingOrder* march = nullptr;
    // The parts are read in reply order and each step runs only if the one before it worked. A
    // negative result from the property update means no march is created.
    if (troops.capture(buffer, DeferredRead::kTroops) && ProtocolFields::readPropertyUpdate(buffer) >= 0) {
        march = PendingOrder::createFromBuffer(buffer);
    }
    // A march may have been created although the reply fails the check; it is released here
    // because nobody else has taken it over.
    if (!ProtocolFields::readsHeld(this, march != nullptr)) {
        if (march != nullptr) march->release();
        return false;
    }
    // Troop counts change only now, when the march is certain to join the pending orders.
    troops.apply();
    keepMarch(player, march, m_march);
    return true;
}

void ProtocolMarchRequest::keepMarch(Player* player, PendingOrder* march, PendingOrder*& slot)
{
    // The slot takes its reference before the caller's is released, so the march stays alive in
    // between. The pending orders then receive the same object the slot holds, not a copy.
    assignRetained(slot, march);
    march->release();
    player->getPendingOrders()->addObject(slot);
}

void ProtocolMarchRequest::readLackingTroop()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t troopId = buffer->readInt32();
    Player* player = Player::sharedPlayer();
    if (!ModelRead::intact(buffer)) return;
    TroopData* held = player->getTroopData(troopId);
    // Without a held record there is nothing to correct, so the rest of the reply is left unread
    // and getLackingTroop stays null.
    if (held == nullptr) {
        CCLog("protocol %d: troop %d not held", getCode(), troopId);
        return;
    }
    // Read beside the held record so a cut one leaves its counts alone.
    auto* record = new TroopData();
    record->readFromBuffer(buffer);
    if (ModelRead::intact(buffer)) {
        held->setCount(record->getCount());
        held->setWoundedCount(record->getWoundedCount());
        held->setOtherCount(record->getOtherCount());
        // The player's own record is kept, not the temporary one, so getLackingTroop shows the
        // counts just copied into it.
        assignRetained(m_lackingTroop, held);
    }
    record->release();
}

void ProtocolMarchRequest::endOwnProtection()
{
    Player* player = Player::sharedPlayer();
    EffectData* protection = player->getBoost(kProtectionEffect);
    // The boost is removed without looking at its remaining time; a player without it is left as
    // he is.
    if (protection != nullptr) player->getBoosts()->removeObject(protection);
}
