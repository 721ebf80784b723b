/*
 * Stores the lair badge count and, when the march is waiting, moves the matching pending order to
 * the at-target stage.
 */
#include "protocol/push/ProtocolNotifyAttackLairStatus.h"

#include "core/CCLog.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "protocol/ProtocolRead.h"

namespace {

// From this stage on a march counts its stay and return times.
constexpr int32_t kStageAtTarget = 2;

}  // namespace

void ProtocolNotifyAttackLairStatus::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t orderId = buffer->readInt32();
    const int32_t badgeCount = buffer->readInt32();
    const bool waiting = ModelRead::boolean(buffer);
    // All three values must be in before the flag or the player changes.
    if (buffer->isOverrun()) return;
    m_waitingToAttack = waiting;
    Player* player = ProtocolRead::player(kCode);
    player->setLairBadgeCount(badgeCount);
    if (!waiting) return;
    // The cast also gives null for an order of another type, so such an id is logged like an
    // unknown one.
    if (auto* march = dynamic_cast<PendingOrderTroopMarch*>(player->getPendingOrder(orderId))) {
        march->setStage(kStageAtTarget);
    } else {
        CCLog("push %d: no march %d", kCode, orderId);
    }
}
