/*
 * Asks for the purchases of one shop group and replaces the player's purchase counts with the
 * reply's. Each record is 16 bytes, two counts of 8, and the list is taken whole before anything
 * changes.
 */
#include "protocol/ProtocolQueryPurchase.h"

#include "core/CCDictionary.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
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
    MISocketBuffer* records =
        ProtocolFields::takeList(getReceiveBuffer(), 2 * ProtocolFields::kCountRecordBytes);
    if (records == nullptr) return;
    Player* player = Player::sharedPlayer();
    if (player != nullptr) {
        // Cleared after the null test, so a list that could not be taken leaves the old counts
        // standing.
        player->getPurchaseCounts()->removeAllObjects();
        const int32_t count = records->readInt32();
        for (int32_t i = 0; i < count; ++i) {
            player->readItemCount(records);
            player->readPurchaseCount(records);
        }
    }
    // The taken buffer is released here even when no player was there to read it.
    records->release();
}
