/*
 * Sends a named cell to the server: after the base's part come the alias, the row and the column,
 * in that order.
 */
#include "protocol/map/ProtocolMapBookmarkSave.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"

// A null alias becomes an empty string, so encode can use m_alias unchecked.
ProtocolMapBookmarkSave::ProtocolMapBookmarkSave(const char* alias, int32_t row, int32_t column)
    : m_alias(new CCString(alias != nullptr ? alias : "")), m_row(row), m_column(column)
{
    setCode(kCode);
}

ProtocolMapBookmarkSave::~ProtocolMapBookmarkSave()
{
    m_alias->release();
}

void ProtocolMapBookmarkSave::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeString(m_alias->getCString());
    buffer->writeInt32(m_row);
    buffer->writeInt32(m_column);
}
