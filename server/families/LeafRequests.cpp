// The queries of the leaf screens reached from the HUD: the noble title's counters and the captor
// of the player's hero. Nobody fights anyone here yet, so each answers from a player who never
// has.
#include "GameService.h"
#include "PayloadReader.h"
#include "RequestTable.h"
#include "protocol/MessageIds.h"
#include "wire/WireFields.h"

namespace {

WireBytes nobleTitle(RequestContext&)
{
    // Heroes captured and executed, and the times the player's own was.
    return replyPayload(WireFields().int32(0).int32(0).int32(0).int32(0));
}

WireBytes captor(RequestContext&)
{
    // The client asks only while it believes its hero captured; this error sets it free.
    return errorPayload(MessageError::kNotCaptured, {});
}

}  // namespace

void addLeafRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kNobleTitleQuery, nobleTitle, Access::Player, false);
    table.add(MessageId::kPrisonerSelfQuery, captor, Access::Player, false);
}
