/*
 * Turns a chat line into its wire bytes and back; both directions walk the same fields in the same
 * order, so a change to one needs the same change in the other.
 */
#include "chat/ChatLine.h"

#include "service/PayloadReader.h"
#include "wire/WireFields.h"

WireBytes ChatLine::bytes() const
{
    WireFields w;
    w.int64(sender).int32(0).string(name).string("").int32(0);
    w.int32(cityRow).int32(cityColumn).int32(1).int32(1).int32(0);
    w.string(allianceName).int64(0);
    w.string(text);
    return w.bytes();
}

std::optional<ChatLine> ChatLine::read(const WireBytes& bytes)
{
    PayloadReader in(bytes);
    ChatLine line;
    line.sender = in.int64();
    // Fixed fields are read only to step past them; their values are checked by the comparison at
    // the end.
    in.int32();
    line.name = in.string();
    in.string();
    in.int32();
    line.cityRow = in.int32();
    line.cityColumn = in.int32();
    in.int32();
    in.int32();
    in.int32();
    line.allianceName = in.string();
    in.int64();
    line.text = in.string();
    // Written again, the line must be these bytes: nothing left over, no field otherwise.
    if (!in.ok() || line.bytes() != bytes) return std::nullopt;
    return line;
}
