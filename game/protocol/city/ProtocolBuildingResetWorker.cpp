/*
 * Asks for all workers to be made idle, free or paid, and updates the shared player from the
 * reply. Two of the failures also carry fresh values, each with its own leading field.
 */
#include "protocol/city/ProtocolBuildingResetWorker.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolReplyReader.h"

void ProtocolBuildingResetWorker::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_free ? 1 : 0);
}

void ProtocolBuildingResetWorker::onSuccess()
{
    ProtocolReplyReader::readStaged(getReceiveBuffer(), [](MISocketBuffer* buffer, Player* player, bool) {
        const int64_t resetIn = buffer->readInt64();
        // The reply holds five properties between the reset time and its end. If one fails, the
        // reset time and worker counts stay unchanged.
        for (int i = 0; i < 5; ++i) {
            if (!ProtocolReplyReader::readProperty(buffer, player)) return false;
        }
        if (!ModelRead::intact(buffer)) return false;
        player->setWorkerResetTime(ModelRead::endTimeAfter(resetIn));
        // The reply sends no counts; a reset means that all four are zero.
        player->setFarmerCount(0);
        player->setMinerCount(0);
        player->setOfficerCount(0);
        player->setMerchantCount(0);
        return true;
    });
}

void ProtocolBuildingResetWorker::onFailure()
{
    const int32_t error = getErrorCode();
    if (error != ProtocolFields::kErrorNotEnough && error != ProtocolFields::kErrorTimeMismatch) return;
    ProtocolReplyReader::readStaged(
        getReceiveBuffer(), [error](MISocketBuffer* buffer, Player* player, bool) {
            // A shortage reply starts with one property, a time mismatch with the int64 time left
            // until the reset. The workers and their properties follow in both.
            if (error == ProtocolFields::kErrorNotEnough) {
                if (!ProtocolReplyReader::readProperty(buffer, player)) return false;
            } else {
                const int64_t resetIn = buffer->readInt64();
                if (!ModelRead::intact(buffer)) return false;
                player->setWorkerResetTime(ModelRead::endTimeAfter(resetIn));
            }
            return ProtocolReplyReader::readWorkersWithProperties(buffer, player, false);
        });
}
