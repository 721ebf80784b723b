#include "protocol/push/ProtocolNotifyCharge.h"

#include <cstdint>

#include "core/CCLog.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/push/NoticeGroup.h"
#include "model/push/NoticeResource.h"
#include "protocol/ProtocolRead.h"

namespace {

// The gold of a resource change: a change beyond the int32 range is held at its edge instead
// of wrapping round to the other sign.
int32_t goldOf(int64_t change)
{
    if (change > INT32_MAX) return INT32_MAX;
    if (change < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(change);
}

}  // namespace

ProtocolNotifyCharge::~ProtocolNotifyCharge()
{
    if (m_item != nullptr) m_item->release();
}

void ProtocolNotifyCharge::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const bool hasNotices = ModelRead::boolean(buffer);
    auto* notices = NoticeGroup::create();
    if (hasNotices && !notices->readFromBuffer(buffer)) {
        if (!buffer->isOverrun()) markMalformed();
        return;
    }
    int32_t gold = 0;
    if (hasNotices) {
        if (auto* change = dynamic_cast<NoticeResource*>(notices->getNotice(0))) {
            gold = goldOf(change->getDelta());
        } else {
            CCLog("push %d: no resource change leads its notices", kCode);
        }
    }
    const int32_t itemId = buffer->readInt32();
    if (buffer->isOverrun()) return;
    Item* item = ItemCache::sharedItemCache()->getItem(itemId);
    if (item == nullptr) CCLog("push %d: no item %d", kCode, itemId);

    Player* player = ProtocolRead::player(kCode);
    // The chips and resources gathered so far are counted before the new total may change the
    // VIP level and with it the rates.
    player->restartCasinoChipClock();
    player->updateResources();
    if (!player->readPurchaseCount(buffer)) return;
    const int32_t goldCharged = buffer->readInt32();
    if (buffer->isOverrun()) return;
    player->setGoldCharged(goldCharged);
    m_goldAmount = gold;
    if (item != nullptr) item->retain();
    m_item = item;
}
