#include "model/push/NoticeItem.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

bool NoticeItem::readFromBuffer(MISocketBuffer* buffer)
{
    m_delta = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    return Player::sharedPlayer()->readItemCount(buffer);
}
