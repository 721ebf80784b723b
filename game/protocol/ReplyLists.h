#pragma once

#include <cstdint>

#include "model/ModelRead.h"
#include "protocol/ProtocolFields.h"

class CCArray;
class MISocketBuffer;

// Lists of replies: int32 count, then that many records.
namespace ReplyLists {

// Reads each record with read(buffer, list), which appends it or leaves it out, and returns false
// when the record could not be read; that, or a count the bytes left cannot hold, marks the
// reply cut short. Never allocates by the count.
template <class Read>
void read(MISocketBuffer* buffer, CCArray* list, int32_t minRecordBytes, Read read)
{
    const int32_t n = ModelRead::count(buffer, minRecordBytes);
    if (n < 0) return ProtocolFields::markCutShort(buffer);
    for (int32_t i = 0; i < n; ++i) {
        if (!read(buffer, list)) return ProtocolFields::markCutShort(buffer);
    }
}

// Chat lines, appended in order; with dropBlocked those whose sender the current player has
// blocked are left out.
void readChats(MISocketBuffer* buffer, CCArray* list, bool dropBlocked);

}  // namespace ReplyLists
