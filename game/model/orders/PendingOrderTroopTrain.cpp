/*
 * Handles one training order on two paths: while it runs, readDetails resolves the troop and
 * amount, and when it finishes, readCompletedDetails applies the server's record to the current
 * player and then stores the same subject and number. The text methods build on those two values,
 * so they work after either read.
 */
#include "model/orders/PendingOrderTroopTrain.h"

#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "data/troops/TroopData.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

// The cast is unchecked and relies on both readers here storing a Troop as the subject.
Troop* PendingOrderTroopTrain::getSubject() const
{
    return static_cast<Troop*>(getSubjectObject());
}

bool PendingOrderTroopTrain::readDetails(MISocketBuffer* buffer)
{
    return readSubject(buffer, [](int32_t id) -> CCObject* { return TroopCache::sharedTroopCache()->getTroop(id); });
}

bool PendingOrderTroopTrain::readCompletedDetails(MISocketBuffer* buffer)
{
    auto* record = new TroopData();
    record->readFromBuffer(buffer);
    const int32_t amount = buffer->readInt32();
    // Checked before the player or the order is touched, so a cut record changes neither.
    if (!ModelRead::intact(buffer)) {
        record->release();
        return false;
    }
    Troop* troop = record->getTroop();
    Player* player = Player::sharedPlayer();
    if (troop != nullptr) {
        // Resources are brought up to now while the held count is still the old one.
        player->updateResources();
        // A troop the player holds no record of has nothing to update.
        if (TroopData* held = player->getTroopData(troop->getId())) {
            held->setCount(record->getCount());
        } else {
            CCLog("finished training of troop %d the player does not hold", troop->getId());
        }
    }
    // Reached with a null troop too: the order then shows an empty name and the read still
    // succeeds.
    setSubjectObject(troop);
    setSubjectNumber(amount);
    record->release();
    return true;
}

const char* PendingOrderTroopTrain::getTroopName() const
{
    CCString* name = getSubject() != nullptr ? getSubject()->getName() : nullptr;
    return name != nullptr ? name->getCString() : "";
}

CCString* PendingOrderTroopTrain::getName() const
{
    return safeFormatString("%s %s", formatAmount(getNumber())->getCString(), getTroopName());
}

CCString* PendingOrderTroopTrain::getRemainingTimeText() const
{
    return timeText(getRemainingTime());
}

CCString* PendingOrderTroopTrain::getCompleteText() const
{
    // No space separates the name from the completion text, so any gap must come from that string.
    return safeFormatString("%s %s%s", formatAmount(getNumber())->getCString(), getTroopName(),
                            getString("trap_build_complete"));
}

CCString* PendingOrderTroopTrain::getHelpText() const
{
    return safeFormatString("%s %s", getTroopName(), formatAmount(getNumber())->getCString());
}
