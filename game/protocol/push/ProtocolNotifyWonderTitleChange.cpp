#include "protocol/push/ProtocolNotifyWonderTitleChange.h"

#include "core/CCLog.h"
#include "data/city/WonderParam.h"
#include "data/city/WonderTitle.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

ProtocolNotifyWonderTitleChange::~ProtocolNotifyWonderTitleChange()
{
    if (m_title != nullptr) m_title->release();
}

void ProtocolNotifyWonderTitleChange::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t titleId = buffer->readInt32();
    const bool granted = ModelRead::boolean(buffer);
    if (buffer->isOverrun()) return;
    WonderTitle* title = WonderParam::sharedWonderParam()->getWonderTitle(titleId);
    assignRetained(m_title, title);
    m_granted = granted ? 1 : 0;
    if (granted && title == nullptr) {
        // A title this client does not know cannot be granted; the one held stays.
        CCLog("push %d: no wonder title %d", kCode, titleId);
        return;
    }
    Player* player = ProtocolRead::player(kCode);
    // Production under the old title's effects is counted before the title changes.
    player->updateResources();
    player->setWonderTitle(granted ? title : nullptr);
}
