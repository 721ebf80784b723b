/*
 * Reads one gift record from the network buffer and turns its quality and level into an image name
 * and a localized line of text.
 */
#include "model/alliance/AllianceGift.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"

AllianceGift::~AllianceGift()
{
    if (m_name != nullptr) m_name->release();
}

AllianceGift* AllianceGift::create()
{
    return new AllianceGift();
}

// The buffer is checked once, after the last field, so a false result leaves a partly overwritten
// gift.
bool AllianceGift::readFromBuffer(MISocketBuffer* buffer)
{
    m_id = buffer->readInt32();
    ModelRead::string(buffer, m_name);
    m_quality = buffer->readInt32();
    m_level = buffer->readInt32();
    m_time = buffer->readInt64();
    m_claimed = ModelRead::boolean(buffer);
    return ModelRead::intact(buffer);
}

CCString* AllianceGift::getQualityImageName() const
{
    return safeFormatString("bg_gift_quality_%d.png", m_quality);
}

CCString* AllianceGift::getDescription() const
{
    // Quality 3 looks up the text "quality_3"; the local string keeps that key alive during the
    // lookup.
    const std::string quality = safeFormat("quality_%d", m_quality);
    return safeFormatString("%s%s %s:%d", getString(quality.c_str()), getString("alliance_gift"), getString("level"),
                            m_level);
}
