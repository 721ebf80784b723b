/*
 * Reads one chat channel, whose id and text are both required; without a valid id the text is not
 * read.
 */
#include "data/ChatChannel.h"

#include "core/CCString.h"
#include "data/DataXml.h"
#include "framework/MIXml.h"

ChatChannel::~ChatChannel()
{
    DataXml::drop(&m_text);
}

bool ChatChannel::initWithXml(const TiXmlElement* element)
{
    if (!MIXml::queryIntAttribute(element, "id", &m_id) || !DataXml::readText(element, "text", &m_text)) {
        return DataXml::failed("chat_channel");
    }
    return true;
}
