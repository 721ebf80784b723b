/*
 * Updates the shared player's workers and worker reset time from the reply.
 */
#include "protocol/city/ProtocolBuildingQueryWorker.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "protocol/ProtocolReplyReader.h"

void ProtocolBuildingQueryWorker::onSuccess()
{
    ProtocolReplyReader::readStaged(getReceiveBuffer(), [](MISocketBuffer* buffer, Player* player, bool) {
        // The time comes first in the reply but is set only after the workers were read.
        const int64_t resetIn = buffer->readInt64();
        if (!ProtocolReplyReader::readWorkersWithProperties(buffer, player, true)) return false;
        player->setWorkerResetTime(ModelRead::endTimeAfter(resetIn));
        return true;
    });
}
