/*
 * Reads one chat room's id and text, the id first, so a missing text leaves the new id set.
 */
#include "data/chat/ChatChannel.h"

#include <tinyxml.h>

#include "core/CCString.h"
#include "data/RecordReader.h"
#include "framework/MIXml.h"

ChatChannel::~ChatChannel()
{
    RecordReader::drop(&m_text);
}

bool ChatChannel::initWithXml(const TiXmlElement* element)
{
    if (!MIXml::queryIntAttribute(element, "id", &m_id) ||
        !RecordReader::readText(element, "text", &m_text)) {
        return RecordReader::failed("chat_channel");
    }
    return true;
}
