#pragma once

#include <cstdint>

class CCString;
class MIProtocol;
class MISocketBuffer;
class NoticeGroup;

// Steps that the request classes share when they write the client's header and read replies.
// Replies are outside input: every reader stops at the end of the payload, and a reply whose
// reads did not hold is a failure that changes nothing more.
namespace ProtocolFields {

// The language (0 simplified Chinese, 1 traditional Chinese, 2 any other), the client's
// protocol version and the push registration id, as login and register begin.
void writeClientHeader(MISocketBuffer* buffer);
// The channel platforms whose login carries their user id and no token: 4, 5, 7, 8, 12, 14-17,
// 20 and 22.
bool identifiesByPlatformUserId(int32_t loginType);
// A string; null is sent as the empty string.
void writeString(MISocketBuffer* buffer, CCString* text);

// A property update applied to the current player (consumed only when there is none). The
// property id, -1 when the record was cut short.
int32_t readPropertyUpdate(MISocketBuffer* buffer);

// After error 20013 the failed reply carries the current value of what proved short: one
// property update, applied.
void readShortfall(MIProtocol* protocol);

// The notices of a reply, applied to the current player while read; a new group with one
// reference for the caller, null when they could not be read.
NoticeGroup* readNotices(MISocketBuffer* buffer);

// Makes the reply count as cut short: the bytes left are dropped and the read that follows runs
// out, as any read past the payload does, so nothing after this point is trusted.
void markCutShort(MISocketBuffer* buffer);

// Error codes after which a failed reply carries data.
constexpr int32_t kErrorAccountMissing = 20009;
constexpr int32_t kErrorLevelMax = 20011;
constexpr int32_t kErrorNotEnough = 20013;
constexpr int32_t kErrorTimeMismatch = 20014;
constexpr int32_t kErrorAlreadyDone = 20019;

// The size of an item count or a purchase count record.
constexpr int32_t kCountRecordBytes = 8;

// Whether the reads of a reply held: false after an overrun (the base turns the exchange into a
// failure) or when a reader refused a record (turned into the same failure here). Callers apply
// their effects only after a true.
bool readsHeld(MIProtocol* protocol, bool readersOk);

}  // namespace ProtocolFields
