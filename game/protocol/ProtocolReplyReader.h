#pragma once

#include <cstdint>
#include <functional>

#include "core/CCArray.h"
#include "model/ModelRead.h"

class MIProtocol;
class MISocketBuffer;
class NoticeGroup;
class PendingOrder;
class Player;

// The model's readers apply what they read as they go (property updates, item counts, notices,
// troops, an order's new state). A reply made of such records is read twice: first over a copy
// of its bytes into a scratch player, which is the current player meanwhile, and only when that
// pass read every record whole, again into the current player. A reply cut short, or with a
// record that cannot be read past, changes nothing and counts as malformed.
class ProtocolReplyReader
{
public:
    // Gets the buffer to read, the player to apply to (never null) and whether this is the pass
    // that counts; model facts that steer the reads are taken before, from the real model.
    // Returns false at a record it cannot read.
    using Read = std::function<bool(MISocketBuffer* buffer, Player* player, bool apply)>;

    // Consumes the rest of the buffer; false, with the buffer left overrun, when the first pass
    // failed (nothing is applied then). Without a current player nothing is applied either.
    static bool readStaged(MISocketBuffer* buffer, const Read& read);

    // The record of a failed 20013: int32 flag, then the lacking item's count record when it is
    // 1, else the lacking property's update.
    static bool readShortage(MISocketBuffer* buffer, Player* player);
    // int32 farmers, merchants, miners and officers.
    static bool readWorkerBlock(MISocketBuffer* buffer, Player* player);
    // The four worker counts as above, each with a property update before it (propertyFirst)
    // or after it.
    static bool readWorkersWithProperties(MISocketBuffer* buffer, Player* player, bool propertyFirst);
    // A property update; false when cut short.
    static bool readProperty(MISocketBuffer* buffer, Player* player);
    // Whether the player holds the building or research that an order of those kinds names;
    // true for other kinds.
    static bool ownsOrderSubject(PendingOrder* order, Player* player);

    // The reply of a request that starts an order: the order record, then notices. The order
    // joins the player's orders and fills result, unless it names a building or research the
    // player lacks (logged, skipped).
    static void readStartedOrder(MIProtocol* message, PendingOrder*& result);
    // A failed reply that carries the shortage record for 20013 and nothing for other errors.
    static void readShortageFailure(MIProtocol* message);
};
