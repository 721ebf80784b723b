/*
 * Fills one record from a socket buffer in wire order, id, name, value, and drops its reference to
 * the name when destroyed.
 */
#include "model/ReligionData.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"

ReligionData::~ReligionData()
{
    if (m_name != nullptr) m_name->release();
}

ReligionData* ReligionData::create()
{
    return new ReligionData();
}

bool ReligionData::readFromBuffer(MISocketBuffer* buffer)
{
    m_id = buffer->readInt32();
    ModelRead::string(buffer, m_name);
    m_value = buffer->readInt64();
    return ModelRead::intact(buffer);
}
