/*
 * Sends a gem's item id and takes two item counts from the reply into the player, on success and
 * on the not-enough failure alike. The resulting gem is worked out from the item cache, not from
 * the reply, so getResultItem() and getResultRewards() do not depend on one having arrived.
 */
#include "protocol/gear/ProtocolGemMerge.h"

#include "core/CCArray.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/rewards/RewardItem.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

ProtocolGemMerge::ProtocolGemMerge(int32_t gemItemId) : m_gemItemId(gemItemId)
{
    setCode(kCode);
}

void ProtocolGemMerge::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_gemItemId);
}

void ProtocolGemMerge::onSuccess()
{
    Player* player = Player::sharedPlayer();
    // The second record is read only after a good first one, since it starts where the first ends.
    if (player->readItemCount(getReceiveBuffer())) player->readItemCount(getReceiveBuffer());
}

void ProtocolGemMerge::onFailure()
{
    if (getErrorCode() == ProtocolFields::kErrorNotEnough) onSuccess();
}

Item* ProtocolGemMerge::getResultItem() const
{
    ItemCache* cache = ItemCache::sharedItemCache();
    Item* gem = cache->getItem(m_gemItemId);
    CCArray* items = cache->getItems();
    // A gem keeps its level in the duration value.
    for (unsigned int i = 0; i < items->count(); ++i) {
        auto* item = static_cast<Item*>(items->objectAtIndex(i));
        // For a gem with duration 3 this finds the first item of equal type and param with
        // duration 4.
        if (item->getType() == gem->getType() && item->getParam() == gem->getParam() &&
            item->getDuration() == gem->getDuration() + 1)
            return item;
    }
    return nullptr;
}

CCArray* ProtocolGemMerge::getResultRewards() const
{
    CCArray* rewards = CCArray::create();
    Item* result = getResultItem();
    if (result == nullptr) return rewards;
    auto* reward = new RewardItem();
    reward->setItem(result);
    reward->setItemAmount(1);
    rewards->addObject(reward);
    // The array retained the reward, so this only gives up the reference from new.
    reward->release();
    return rewards;
}
