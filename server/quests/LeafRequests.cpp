// The queries of the leaf screens reached from the HUD: the noble title's counters. Nobody fights
// anyone here yet, so it answers for a player who never has.
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

WireBytes nobleTitle(RequestContext&)
{
    // Heroes captured and executed, and the times the player's own was.
    return replyPayload(WireFields().int32(0).int32(0).int32(0).int32(0));
}

}  // namespace

void addLeafRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kNobleTitleQuery, nobleTitle, Access::Player, false);
}
