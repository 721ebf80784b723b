/*
 * Orders an amount of one troop and applies the reply according to that troop's type. A trap comes
 * back as a pending order, which joins the player's orders; another troop comes back as a record
 * that storeTroop merges into the player's troops. Parsing runs in a callback given to readStaged,
 * whose apply flag guards the effects outside the player passed in: log lines and m_order.
 */
#include "protocol/troops/ProtocolBuildingTrainTroop.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "data/troops/TroopData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"
#include "protocol/ProtocolRead.h"
#include "protocol/ProtocolReplyReader.h"

ProtocolBuildingTrainTroop::ProtocolBuildingTrainTroop(int32_t troopId, int32_t amount)
    : m_troopId(troopId), m_amount(amount)
{
    setCode(kCode);
}

ProtocolBuildingTrainTroop::~ProtocolBuildingTrainTroop()
{
    if (m_order != nullptr) m_order->release();
}

void ProtocolBuildingTrainTroop::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_troopId);
    getSendBuffer()->writeInt32(m_amount);
}

void ProtocolBuildingTrainTroop::storeTroop(TroopData* record, Player* player, bool apply) const
{
    Troop* trained = record->getTroop();
    if (trained == nullptr) {
        if (apply) CCLog("protocol %d: troop record of an unknown troop skipped", getCode());
        return;
    }
    // The record's counts are totals that replace the held ones: 50 held and 70 in the record
    // leave 70, not 120. The entry is updated in place, so the player's list keeps the same
    // object.
    if (TroopData* held = player->getTroopData(trained->getId())) {
        held->setCount(record->getCount());
        held->setWoundedCount(record->getWoundedCount());
        held->setOtherCount(record->getOtherCount());
    } else {
        player->getTroops()->addObject(record);
    }
}

void ProtocolBuildingTrainTroop::onSuccess()
{
    Troop* troop = TroopCache::sharedTroopCache()->getTroop(m_troopId);
    ProtocolReplyReader::readStaged(
        getReceiveBuffer(), [this, troop](MISocketBuffer* buffer, Player* player, bool apply) {
            if (!ProtocolRead::notices(buffer)) return false;
            if (troop == nullptr) {
                // Whether an order or a troop record follows depends on the troop's type.
                if (apply) CCLog("protocol %d: troop %d unknown, the rest is not read", getCode(), m_troopId);
                return true;
            }
            if (troop->getType() == kTrapType) {
                PendingOrder* order = PendingOrder::createFromBuffer(buffer);
                if (order == nullptr) return false;
                player->getPendingOrders()->addObject(order);
                if (apply) assignRetained(m_order, order);
                // The order list and m_order hold references of their own; this drops the one from
                // createFromBuffer.
                order->release();
                return true;
            }
            auto* record = new TroopData();
            record->readFromBuffer(buffer);
            const bool whole = ModelRead::intact(buffer);
            // A record cut short is not stored, so its partial values cannot overwrite good
            // counts; the release below runs either way.
            if (whole) storeTroop(record, player, apply);
            record->release();
            return whole;
        });
}

void ProtocolBuildingTrainTroop::onFailure()
{
    ProtocolReplyReader::readShortageFailure(this);
}
