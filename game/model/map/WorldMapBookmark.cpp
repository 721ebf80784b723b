/*
 * Fills a saved map place from a network record and owns its name, which the destructor releases.
 */
#include "model/map/WorldMapBookmark.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"

WorldMapBookmark::~WorldMapBookmark()
{
    if (m_name != nullptr) m_name->release();
}

WorldMapBookmark* WorldMapBookmark::create()
{
    return new WorldMapBookmark();
}

bool WorldMapBookmark::readFromBuffer(MISocketBuffer* buffer)
{
    ModelRead::string(buffer, m_name);
    m_row = buffer->readInt32();
    m_column = buffer->readInt32();
    // Row and column are already overwritten when this returns false.
    return ModelRead::intact(buffer);
}
