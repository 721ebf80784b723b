/*
 * Sends an offer's index and brings the player's gem shop in line with the answer. Success and the
 * two handled failures open with the same fields, read by readHead(), and then part: a success
 * brings new offers or marks the offer bought, a failure brings the offer's current state. The
 * relation waits in a local until the rest was read. The index is looked up in the list as it
 * stands when the reply arrives.
 */
#include "protocol/gear/ProtocolGemShopPurchase.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/items/GemShopItemData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

namespace {

// The property update and the item count that every answer starts with, then the relation.
bool readHead(MISocketBuffer* buffer, Player* player, int32_t& relation)
{
    // A result of -1 means the update failed; the item count is then left unread, as its place in
    // the buffer is no longer known.
    if (player->readPropertyUpdate(buffer) == -1 || !player->readItemCount(buffer)) return false;
    relation = buffer->readInt32();
    return ModelRead::intact(buffer);
}

// The offer at the index, or null (logged) when the list is shorter.
GemShopItemData* offerAt(Player* player, int32_t index)
{
    CCArray* offers = player->getGemShopItems();
    // The sign is tested before the cast, which would turn -1 into 4294967295. With 6 offers the
    // indexes 0 to 5 pass, and 6 is logged.
    if (index >= 0 && static_cast<unsigned int>(index) < offers->count())
        return static_cast<GemShopItemData*>(offers->objectAtIndex(static_cast<unsigned int>(index)));
    CCLog("message %d: no gem shop offer %d", ProtocolGemShopPurchase::kCode, index);
    return nullptr;
}

}  // namespace

ProtocolGemShopPurchase::ProtocolGemShopPurchase(int32_t index) : m_index(index)
{
    setCode(kCode);
}

void ProtocolGemShopPurchase::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_index);
}

void ProtocolGemShopPurchase::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    int32_t relation = 0;
    if (!readHead(buffer, player, relation)) return;
    const bool newOffers = ModelRead::boolean(buffer);
    if (!ModelRead::intact(buffer)) return;
    // Once new offers have come, m_index no longer stands for the offer bought, so nothing is
    // marked.
    if (newOffers) {
        if (!ProtocolRead::gemShopItems(buffer, player)) {
            // An overrun already tells of a short reply; this mark is for one that had enough
            // bytes but could not be read.
            if (!buffer->isOverrun()) markMalformed();
            return;
        }
    } else if (GemShopItemData* offer = offerAt(player, m_index)) {
        offer->setPurchased(true);
    }
    player->setGemMerchantRelation(relation);
}

void ProtocolGemShopPurchase::onFailure()
{
    if (getErrorCode() != ProtocolFields::kErrorAlreadyDone &&
        getErrorCode() != ProtocolFields::kErrorNotEnough)
        return;
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    int32_t relation = 0;
    if (!readHead(buffer, player, relation)) return;
    // Read into an object of its own, so that a half-read state does not show up in the list.
    auto* state = new GemShopItemData();
    if (state->readFromBuffer(buffer) && ModelRead::intact(buffer)) {
        player->setGemMerchantRelation(relation);
        // The offer takes its current state whole; an index past the list is only logged.
        if (offerAt(player, m_index) != nullptr)
            player->getGemShopItems()->replaceObjectAtIndex(static_cast<unsigned int>(m_index), state);
    }
    state->release();
}
