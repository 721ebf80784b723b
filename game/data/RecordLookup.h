#pragma once

#include <cstdint>

#include "core/CCArray.h"

// The first record of the list whose getId() is the id, or null (also for no list).
template <typename Record>
Record* findRecordById(CCArray* records, int32_t id)
{
    if (records == nullptr) return nullptr;
    for (unsigned int i = 0; i < records->count(); ++i) {
        auto* record = static_cast<Record*>(records->objectAtIndex(i));
        if (record->getId() == id) return record;
    }
    return nullptr;
}
