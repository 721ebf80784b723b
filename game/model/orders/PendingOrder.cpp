/*
 * Creates timed orders from network records and holds the fields and rules the kinds share. The
 * create functions read a type, build the matching subclass and fill it directly; the read
 * functions fill a clone and copy it back only when the record was whole. Both go through
 * readFields, which takes the common fields and then calls the subclass's hook for that record.
 * The remaining time is not stored but computed from the end time and the clock, and the elapsed
 * time and the help and free-finish rules follow from it.
 */
#include "model/orders/PendingOrder.h"

#include <typeinfo>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/orders/PendingOrderBuilding.h"
#include "model/orders/PendingOrderResearch.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "model/orders/PendingOrderTroopTrain.h"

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

PendingOrder* PendingOrder::createFrom(MISocketBuffer* buffer, Record record)
{
    const int32_t type = buffer->readInt32();
    PendingOrder* order = createByType(type);
    if (order == nullptr) {
        // The record's length is unknown: the caller must stop reading the message.
        if (!buffer->isOverrun()) CCLog("unknown order type %d", type);
        return nullptr;
    }
    if (!order->readFields(buffer, record)) {
        CCLog("order of type %d cut short", type);
        order->release();
        return nullptr;
    }
    return order;
}

PendingOrder* PendingOrder::createFromBuffer(MISocketBuffer* buffer)
{
    return createFrom(buffer, Record::Full);
}

PendingOrder* PendingOrder::createCompletedFromBuffer(MISocketBuffer* buffer)
{
    return createFrom(buffer, Record::Completed);
}

PendingOrder* PendingOrder::createHelpRequestFromBuffer(MISocketBuffer* buffer)
{
    return createFrom(buffer, Record::HelpRequest);
}

PendingOrder* PendingOrder::clone(const PendingOrder* order)
{
    if (order == nullptr) return nullptr;
    // The type must still be the one given at construction: if it selected another class, copyFrom
    // would refuse the fields and the copy would keep its defaults.
    PendingOrder* copy = createByType(order->getType());
    if (copy == nullptr) return nullptr;
    copy->copyFrom(order);
    return copy;
}

bool PendingOrder::readFields(MISocketBuffer* buffer, Record record)
{
    switch (record) {
        case Record::Full:
            m_orderId = buffer->readInt32();
            m_endTime = ModelRead::endTimeAfter(buffer->readInt64());
            m_duration = buffer->readInt64();
            m_helpAsked = ModelRead::boolean(buffer);
            // Evaluated left to right: the hook runs only when the common fields arrived whole,
            // and the last check catches a cut within the hook's own fields.
            return ModelRead::intact(buffer) && readDetails(buffer) && ModelRead::intact(buffer);
        case Record::Completed:
            m_orderId = buffer->readInt32();
            return ModelRead::intact(buffer) && readCompletedDetails(buffer) && ModelRead::intact(buffer);
        case Record::HelpRequest: {
            m_orderId = buffer->readInt32();
            if (!ModelRead::intact(buffer)) return false;
            Player* requester = Player::createSummary(buffer);
            if (requester == nullptr) return false;
            assignRetained(m_requester, requester);
            requester->release();
            m_helpCount = buffer->readInt32();
            m_helpLimit = buffer->readInt32();
            return ModelRead::intact(buffer) && readHelpDetails(buffer) && ModelRead::intact(buffer);
        }
    }
    // Each enumerator returns above, so only a value outside the enum gets here.
    return false;
}

bool PendingOrder::readInPlace(MISocketBuffer* buffer, Record record)
{
    // Read into a copy, so a cut record leaves this order whole.
    PendingOrder* scratch = clone(this);
    if (scratch == nullptr) return false;
    const bool read = scratch->readFields(buffer, record);
    // The clone began with this order's values, so fields the record does not carry, such as the
    // end time in a completed record, come back unchanged.
    if (read) copyFrom(scratch);
    scratch->release();
    return read;
}

bool PendingOrder::readFromBuffer(MISocketBuffer* buffer)
{
    return readInPlace(buffer, Record::Full);
}

bool PendingOrder::readCompleted(MISocketBuffer* buffer)
{
    return readInPlace(buffer, Record::Completed);
}

bool PendingOrder::readHelpRequest(MISocketBuffer* buffer)
{
    return readInPlace(buffer, Record::HelpRequest);
}

// Kinds without help fields keep this default, which succeeds and leaves the buffer where it is.
bool PendingOrder::readHelpDetails(MISocketBuffer*)
{
    return true;
}

void PendingOrder::copyFrom(const PendingOrder* order)
{
    if (order == nullptr || order == this) return;
    // Compares the exact classes rather than the type numbers, because copyDetails may cast its
    // argument without a check.
    if (typeid(*order) != typeid(*this)) {
        CCLog("order %d of type %d cannot take the fields of type %d", m_orderId, m_type, order->m_type);
        return;
    }
    m_orderId = order->m_orderId;
    m_type = order->m_type;
    m_endTime = order->m_endTime;
    m_duration = order->m_duration;
    m_helpAsked = order->m_helpAsked;
    assignRetained(m_requester, order->m_requester);
    m_helpCount = order->m_helpCount;
    m_helpLimit = order->m_helpLimit;
    assignRetained(m_subject, order->m_subject);
    m_number = order->m_number;
    copyDetails(order);
}

void PendingOrder::copyDetails(const PendingOrder*)
{
}

CCString* PendingOrder::getName() const
{
    return safeFormatString("");
}

CCString* PendingOrder::getRemainingTimeText() const
{
    return safeFormatString("");
}

// Both parts are virtual, so a kind that overrides them gets its title without overriding this.
CCString* PendingOrder::getTitle() const
{
    return safeFormatString("%s %s", getName()->getCString(), getRemainingTimeText()->getCString());
}

CCString* PendingOrder::getCompleteText() const
{
    return safeFormatString("");
}

CCString* PendingOrder::getHelpText() const
{
    return safeFormatString("");
}

bool PendingOrder::isBuildingOrResearch() const
{
    return m_type == 0 || m_type == 1;
}

bool PendingOrder::canFinishFree() const
{
    Player* player = Player::sharedPlayer();
    if (!isBuildingOrResearch()) return false;
    // The limit is inclusive here and strict in canAskForHelp: with 300000 ms free and exactly
    // 300000 left, the order can finish free and cannot ask for help.
    return getRemainingTime() <= player->getFreeSpeedUpTime();
}

bool PendingOrder::canAskForHelp() const
{
    Player* player = Player::sharedPlayer();
    if (!isBuildingOrResearch()) return false;
    return player->getAllianceId() != -1 && !m_helpAsked && getRemainingTime() > player->getFreeSpeedUpTime();
}

bool PendingOrder::cannotAskForHelp() const
{
    return !canAskForHelp();
}

int64_t PendingOrder::getRemainingTime() const
{
    const int64_t now = currentTimeMillis();
    // Past this line the difference is positive, so an overflow below can only lie beyond
    // INT64_MAX.
    if (m_endTime <= now) return 0;
    int64_t remaining = 0;
    // End times near the int64 limits come from hostile records; the difference stops there.
    if (__builtin_sub_overflow(m_endTime, now, &remaining)) return INT64_MAX;
    return remaining;
}

// A duration of 60000 with 45000 left gives 15000. Once the end has passed the result stays at the
// full duration, and it is negative when more time is left than the duration.
int64_t PendingOrder::getElapsedTime() const
{
    int64_t elapsed = 0;
    // The remaining time is at least 0, so the subtraction can overflow only downwards.
    if (__builtin_sub_overflow(m_duration, getRemainingTime(), &elapsed)) return INT64_MIN;
    return elapsed;
}

bool PendingOrder::readSubject(MISocketBuffer* buffer, CCObject* (*lookUp)(int32_t id))
{
    const int32_t id = buffer->readInt32();
    const int32_t number = buffer->readInt32();
    // Both values are read before this check, so subject and number change together or not at all.
    if (!ModelRead::intact(buffer)) return false;
    // An unknown id does not fail the read: the subject becomes null and the number is still kept.
    assignRetained(m_subject, lookUp(id));
    m_number = number;
    return true;
}

void PendingOrder::setSubjectObject(CCObject* subject)
{
    assignRetained(m_subject, subject);
}

CCString* PendingOrder::timeText(int64_t ms)
{
    CCString* time = formatNumber(ms, 0, 0, 0);
    return safeFormatString("%s", time != nullptr ? time->getCString() : "");
}

// A subject named Farm at level 5 gives "Farm Lv5"; without a name the result is "Lv5", with no
// leading space.
CCString* PendingOrder::subjectLevelText(CCString* name) const
{
    if (name == nullptr) return safeFormatString("Lv%d", m_number);
    return safeFormatString("%s Lv%d", name->getCString(), m_number);
}
