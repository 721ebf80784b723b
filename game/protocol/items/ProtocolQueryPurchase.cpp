/*
 * Sends a shop group id and rebuilds the player's purchase counts from the records in the reply,
 * updating item counts along the way.
 */
#include "protocol/items/ProtocolQueryPurchase.h"

#include "core/CCDictionary.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/DeferredRead.h"
#include "protocol/ProtocolFields.h"

ProtocolQueryPurchase::ProtocolQueryPurchase(int32_t shopGroupId) : m_shopGroupId(shopGroupId)
{
    setCode(kCode);
}

void ProtocolQueryPurchase::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_shopGroupId);
}

void ProtocolQueryPurchase::onSuccess()
{
    // Each record: an item count, then a purchase count.
    DeferredRead records;
    if (!records.captureList(getReceiveBuffer(), 2 * ProtocolFields::kCountRecordBytes)) return;
    Player* player = Player::sharedPlayer();
    // Cleared only after the capture succeeded, so a bad reply keeps the old counts. Counts of
    // items that the reply does not name are gone afterwards.
    player->getPurchaseCounts()->removeAllObjects();
    records.replay([player](MISocketBuffer* buffer) {
        const int32_t count = buffer->readInt32();
        for (int32_t i = 0; i < count; ++i) {
            player->readItemCount(buffer);
            player->readPurchaseCount(buffer);
        }
        return true;
    });
}
