#include "protocol/push/ProtocolNotifyOrderComplete.h"

#include "core/CCLog.h"
#include "data/city/Building.h"
#include "data/city/BuildingData.h"
#include "data/city/Research.h"
#include "data/city/ResearchData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/orders/PendingOrderBuilding.h"
#include "model/orders/PendingOrderResearch.h"
#include "protocol/ProtocolRead.h"

namespace {

// The player's record of the order's building or research takes the level reached; a subject
// the player does not hold is only logged.
template <class Order, class Held>
void raiseLevel(Player* player, Order* order, Held* (Player::*find)(int32_t) const, const char* kind)
{
    Held* held = order->getSubject() != nullptr ? (player->*find)(order->getSubject()->getId()) : nullptr;
    if (held == nullptr) {
        CCLog("push %d: order %d names no %s of the player", ProtocolNotifyOrderComplete::kCode,
              order->getOrderId(), kind);
        return;
    }
    held->setLevel(order->getNumber());
}

}  // namespace

ProtocolNotifyOrderComplete::~ProtocolNotifyOrderComplete()
{
    if (m_order != nullptr) m_order->release();
}

void ProtocolNotifyOrderComplete::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = ProtocolRead::player(kCode);
    // Production and upkeep run under the old levels up to now.
    player->updateResources();
    PendingOrder* order = PendingOrder::createCompletedFromBuffer(buffer);
    if (order == nullptr) {
        if (!buffer->isOverrun()) markMalformed();
        return;
    }
    m_order = order;
    player->removePendingOrder(order->getOrderId());
    if (auto* building = dynamic_cast<PendingOrderBuilding*>(order)) {
        raiseLevel(player, building, &Player::getBuildingData, "building");
    } else if (auto* research = dynamic_cast<PendingOrderResearch*>(order)) {
        raiseLevel(player, research, &Player::getResearchData, "research");
    }
}
