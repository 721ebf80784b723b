/*
 * Creates the server's timed orders from their records and works out how much of their time is
 * left or spent. The type is read first because it picks the class; the base then reads the common
 * fields and hands the buffer to the subclass's readDetails. The plain kinds call back into
 * readSubject, which keeps a reference to what it looked up.
 */
#include "model/PendingOrder.h"

#include "core/CCLog.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/PendingOrderBuilding.h"
#include "model/PendingOrderResearch.h"
#include "model/PendingOrderTroopMarch.h"
#include "model/PendingOrderTroopTrain.h"
#include "model/Player.h"

PendingOrder::~PendingOrder()
{
    if (m_requester != nullptr) m_requester->release();
    if (m_subject != nullptr) m_subject->release();
}

PendingOrder* PendingOrder::createByType(int32_t type)
{
    switch (type) {
        case 0: return new PendingOrderBuilding();
        case 1: return new PendingOrderResearch();
        case 2: return new PendingOrderTroopTrain();
        case 3: return new PendingOrderTroopMarch();
        default: return nullptr;
    }
}

PendingOrder* PendingOrder::createFromBuffer(MISocketBuffer* buffer)
{
    const int32_t type = buffer->readInt32();
    PendingOrder* order = createByType(type);
    if (order == nullptr) {
        if (!buffer->isOverrun()) CCLog("unknown order type %d", type);
        return nullptr;
    }
    if (!order->readFromBuffer(buffer)) {
        CCLog("order of type %d cut short", type);
        order->release();
        return nullptr;
    }
    return order;
}

bool PendingOrder::readFromBuffer(MISocketBuffer* buffer)
{
    // The fields are set while reading, so a false result leaves the order partly filled;
    // createFromBuffer drops it then.
    m_orderId = buffer->readInt32();
    m_endTime = ModelRead::endTimeAfter(buffer->readInt64());
    m_duration = buffer->readInt64();
    m_helpAsked = ModelRead::boolean(buffer);
    // The first check keeps readDetails off a record that is already cut, the second catches an
    // overrun inside it.
    return ModelRead::intact(buffer) && readDetails(buffer) && ModelRead::intact(buffer);
}

int64_t PendingOrder::getRemainingTime() const
{
    const int64_t now = currentTimeMillis();
    if (m_endTime <= now) return 0;
    int64_t remaining = 0;
    // End times near the int64 limits come from hostile records; the difference stops there.
    if (__builtin_sub_overflow(m_endTime, now, &remaining)) return INT64_MAX;
    return remaining;
}

int64_t PendingOrder::getElapsedTime() const
{
    int64_t elapsed = 0;
    // A duration of 60000 with 15000 remaining gives 45000. The remaining time is never negative,
    // so only the lower limit can be crossed.
    if (__builtin_sub_overflow(m_duration, getRemainingTime(), &elapsed)) return INT64_MIN;
    return elapsed;
}

bool PendingOrder::readSubject(MISocketBuffer* buffer, CCObject* (*lookUp)(int32_t id))
{
    const int32_t id = buffer->readInt32();
    const int32_t number = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    assignRetained(m_subject, lookUp(id));
    m_number = number;
    return true;
}
