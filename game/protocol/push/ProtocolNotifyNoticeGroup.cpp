/*
 * Reads the pushed notices into a group that lives as long as the push.
 */
#include "protocol/push/ProtocolNotifyNoticeGroup.h"

#include "framework/net/MISocketBuffer.h"
#include "model/push/NoticeGroup.h"

ProtocolNotifyNoticeGroup::ProtocolNotifyNoticeGroup(MISocketBuffer* buffer)
    : MIProtocolNotify(buffer), m_notices(new NoticeGroup())
{
    setCode(kCode);
}

ProtocolNotifyNoticeGroup::~ProtocolNotifyNoticeGroup()
{
    // Needs no null check, as the constructor creates the group and nothing here replaces it.
    m_notices->release();
}

void ProtocolNotifyNoticeGroup::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (!m_notices->readFromBuffer(buffer) && !buffer->isOverrun()) markMalformed();
}
