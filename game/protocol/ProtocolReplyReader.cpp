/*
 * Reads replies whose records change the model while they are read, by running one reader up to
 * twice over copies of the same bytes. readStaged drains the buffer, tries the bytes on a scratch
 * player and repeats them on the current one only after a whole first pass. readStartedOrder and
 * readShortageFailure go through it, while the smaller readers work on whichever player they are
 * handed.
 */
#include "protocol/ProtocolReplyReader.h"

#include <vector>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/city/Building.h"
#include "data/city/Research.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/orders/PendingOrderBuilding.h"
#include "model/orders/PendingOrderResearch.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

namespace {

// The caller releases the copy. Its capacity is one above the byte count, so 12 bytes ask for 13
// and an empty rest still asks for 1.
MISocketBuffer* copyOf(const std::vector<uint8_t>& bytes)
{
    auto* copy = new MISocketBuffer(static_cast<int32_t>(bytes.size()) + 1);
    if (!bytes.empty()) copy->writeBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    return copy;
}

// One pass over a fresh copy; whether it read every record whole.
bool runPass(const std::vector<uint8_t>& bytes, Player* player, bool apply,
             const ProtocolReplyReader::Read& read)
{
    MISocketBuffer* copy = copyOf(bytes);
    // A reader may report success after running past the end, so the overrun flag has to agree.
    const bool whole = read(copy, player, apply) && !copy->isOverrun();
    copy->release();
    return whole;
}

// Everything left in the buffer, which is then consumed.
std::vector<uint8_t> takeRest(MISocketBuffer* buffer)
{
    // A negative remainder counts as nothing left; cast to size_t it would become a huge size.
    std::vector<uint8_t> rest(static_cast<size_t>(buffer->getRemaining() > 0 ? buffer->getRemaining() : 0));
    if (!rest.empty()) buffer->readBytes(rest.data(), static_cast<int32_t>(rest.size()));
    return rest;
}

// Farmers, merchants, miners and officers, once all four were read.
bool setWorkers(MISocketBuffer* buffer, Player* player, const int32_t (&counts)[4])
{
    // The callers do not check each count as it is read, so this one test must come before the
    // first setter.
    if (!ModelRead::intact(buffer)) return false;
    player->setFarmerCount(counts[0]);
    player->setMerchantCount(counts[1]);
    player->setMinerCount(counts[2]);
    player->setOfficerCount(counts[3]);
    return true;
}

}  // namespace

bool ProtocolReplyReader::readStaged(MISocketBuffer* buffer, const Read& read)
{
    const std::vector<uint8_t> bytes = takeRest(buffer);
    Player* current = Player::sharedPlayer();
    // This reference keeps current valid while the scratch player stands in its place.
    if (current != nullptr) current->retain();
    Player* scratch = Player::create();
    Player::setSharedPlayer(scratch);
    const bool whole = runPass(bytes, scratch, false, read);
    // Put back before the scratch player is released, so the shared player does not stay on an
    // object given up here.
    Player::setSharedPlayer(current);
    scratch->release();

    if (!whole) {
        // The first pass failed on a copy, while the original was only drained of what it had, so
        // it must be marked here.
        ProtocolFields::markCutShort(buffer);
    } else if (current != nullptr) {
        // This result is not used: the return value is the first pass's, and so is true even when
        // there is no current player.
        runPass(bytes, current, true, read);
    }
    if (current != nullptr) current->release();
    return whole;
}

bool ProtocolReplyReader::readShortage(MISocketBuffer* buffer, Player* player)
{
    const int32_t isItem = buffer->readInt32();
    // A flag that was cut short must not choose a record. Any other value than 1, such as 0 or 2,
    // selects the property update.
    if (!ModelRead::intact(buffer)) return false;
    if (isItem == 1) return player->readItemCount(buffer);
    return readProperty(buffer, player);
}

bool ProtocolReplyReader::readWorkerBlock(MISocketBuffer* buffer, Player* player)
{
    int32_t counts[4] = {};
    for (int32_t& count : counts) count = buffer->readInt32();
    return setWorkers(buffer, player, counts);
}

bool ProtocolReplyReader::readWorkersWithProperties(MISocketBuffer* buffer, Player* player,
                                                    bool propertyFirst)
{
    int32_t counts[4] = {};
    for (int32_t& count : counts) {
        // Property updates reach the player one by one while the counts wait for the end, so a
        // false halfway leaves the earlier updates in place.
        if (propertyFirst && !readProperty(buffer, player)) return false;
        count = buffer->readInt32();
        if (!propertyFirst && !readProperty(buffer, player)) return false;
    }
    return setWorkers(buffer, player, counts);
}

bool ProtocolReplyReader::readProperty(MISocketBuffer* buffer, Player* player)
{
    // -1 is the reader's sign of failure; other results count as read.
    return player->readPropertyUpdate(buffer) != -1;
}

bool ProtocolReplyReader::ownsOrderSubject(PendingOrder* order, Player* player)
{
    if (auto* building = dynamic_cast<PendingOrderBuilding*>(order)) {
        return building->getSubject() != nullptr &&
               player->getBuildingData(building->getSubject()->getId()) != nullptr;
    }
    if (auto* research = dynamic_cast<PendingOrderResearch*>(order)) {
        return research->getSubject() != nullptr &&
               player->getResearchData(research->getSubject()->getId()) != nullptr;
    }
    return true;
}

void ProtocolReplyReader::readStartedOrder(MIProtocol* message, PendingOrder*& result)
{
    // Each pass builds its own order; the first pass's order is read and released without touching
    // result.
    readStaged(message->getReceiveBuffer(), [&](MISocketBuffer* buffer, Player* player, bool apply) {
        PendingOrder* order = PendingOrder::createFromBuffer(buffer);
        if (order == nullptr) return false;
        const bool whole = ProtocolRead::notices(buffer);
        if (whole && apply) {
            // A lacking subject only skips the order: whole stays true, so the notices already
            // applied stand and the reply is no failure.
            if (ownsOrderSubject(order, player)) {
                player->getPendingOrders()->addObject(order);
                assignRetained(result, order);
            } else {
                CCLog("protocol %d: order %d names what the player lacks", message->getCode(),
                      order->getOrderId());
            }
        }
        order->release();
        return whole;
    });
}

void ProtocolReplyReader::readShortageFailure(MIProtocol* message)
{
    if (message->getErrorCode() != ProtocolFields::kErrorNotEnough) return;
    readStaged(message->getReceiveBuffer(),
               [](MISocketBuffer* buffer, Player* player, bool) { return readShortage(buffer, player); });
}
