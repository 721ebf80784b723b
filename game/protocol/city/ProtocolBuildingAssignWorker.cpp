/*
 * Sends a worker kind and count, then brings the shared player's workers up to date from the
 * reply, on success as well as on two kinds of failure.
 */
#include "protocol/city/ProtocolBuildingAssignWorker.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolReplyReader.h"

void ProtocolBuildingAssignWorker::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_kind);
    getSendBuffer()->writeInt32(m_count);
}

void ProtocolBuildingAssignWorker::onSuccess()
{
    ProtocolReplyReader::readStaged(getReceiveBuffer(), [](MISocketBuffer* buffer, Player* player, bool) {
        // The resources accrued at the old rates are fixed before the workers change.
        player->updateResources();
        // The lambda's result tells readStaged() whether the block could be read.
        return ProtocolReplyReader::readWorkerBlock(buffer, player);
    });
}

void ProtocolBuildingAssignWorker::onFailure()
{
    // Only these two errors are read for current workers and properties; other failures leave the
    // player untouched.
    if (getErrorCode() != ProtocolFields::kErrorNotEnough &&
        getErrorCode() != ProtocolFields::kErrorTimeMismatch)
        return;
    ProtocolReplyReader::readStaged(getReceiveBuffer(), [](MISocketBuffer* buffer, Player* player, bool) {
        return ProtocolReplyReader::readWorkersWithProperties(buffer, player, true);
    });
}
