#pragma once

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"

// Steps the replies share: lists are read beside the message's results and taken only whole.
namespace ProtocolRead {

// A new T read from the buffer, or null (released) when its record was cut short.
template <class T>
CCObject* created(MISocketBuffer* buffer)
{
    T* record = T::create();
    if (record->readFromBuffer(buffer)) return record;
    record->release();
    return nullptr;
}

// int32 n and n records of T; an autoreleased array, or null when cut short.
template <class T>
CCArray* list(MISocketBuffer* buffer, int32_t minRecordBytes)
{
    CCArray* records = CCArray::create();
    return ModelRead::list(buffer, records, minRecordBytes, &created<T>) ? records : nullptr;
}

}  // namespace ProtocolRead
