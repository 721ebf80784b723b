/*
 * Reads who holds a wonder title from a server message and finds the title through WonderParam, so
 * wonder_params.xml has to be loaded first.
 */
#include "data/city/WonderTitleData.h"

#include <tinyxml.h>

#include "data/RecordReader.h"
#include "data/city/WonderParam.h"
#include "data/city/WonderTitle.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"

WonderTitleData::~WonderTitleData()
{
    RecordReader::drop(&m_holder);
    RecordReader::drop(&m_title);
}

void WonderTitleData::setHolder(Player* holder)
{
    if (holder != nullptr) holder->retain();
    if (m_holder != nullptr) m_holder->release();
    m_holder = holder;
}

bool WonderTitleData::readFromBuffer(MISocketBuffer* buffer)
{
    setHolder(nullptr);
    RecordReader::drop(&m_title);
    if (buffer->readInt32() == 1) {
        Player* holder = Player::create();
        const bool read = holder->readSummary(buffer);
        setHolder(holder);
        holder->release();
        if (!read) return false;
    }
    const int32_t titleId = buffer->readInt32();
    // Checked before the lookup, so that an id read past the end is not resolved.
    if (buffer->isOverrun()) return false;
    m_title = WonderParam::sharedWonderParam()->getWonderTitle(titleId);
    // Retained so that the title survives a reload of WonderParam; the destructor or the next read
    // drops it.
    if (m_title != nullptr) m_title->retain();
    return true;
}
