#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class TiXmlElement;

// One chat room of "chat_channels.xml".
class ChatChannel : public CCObject
{
public:
    ChatChannel() = default;
    ~ChatChannel() override;

    // "id" and "text" are required; false, logged as "chat_channel failed to init", without one.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getId() const { return m_id; }
    virtual void setId(int32_t id) { m_id = id; }
    // The display text as written in the file; null until read.
    virtual CCString* getText() const { return m_text; }

private:
    int32_t m_id = -1;
    CCString* m_text = nullptr;
};
