#include "protocol/ProtocolNotifyQuestStatus.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

void ProtocolNotifyQuestStatus::onSuccess()
{
    ProtocolRead::player(kCode)->readQuest(getReceiveBuffer());
}
