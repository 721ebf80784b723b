#include "model/push/NoticeResource.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

bool NoticeResource::readFromBuffer(MISocketBuffer* buffer)
{
    m_delta = buffer->readInt64();
    if (!ModelRead::intact(buffer)) return false;
    m_propertyId = Player::sharedPlayer()->readPropertyUpdate(buffer);
    return m_propertyId != -1;
}
