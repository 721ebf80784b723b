/*
 * Helps with another player's order and collects what the reply grants. The order is named by its
 * requester's player id together with its order id. Both reply handlers pass readStaged a callback
 * that parses the fields in order and changes this message or its request only when apply is set.
 */
#include "protocol/orders/ProtocolPendingOrderHelp.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"
#include "model/rewards/Reward.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolReplyReader.h"

namespace {

// Stops at the first property that cannot be read, so callers give up on false instead of reading
// on.
bool readProperties(MISocketBuffer* buffer, Player* player, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!ProtocolReplyReader::readProperty(buffer, player)) return false;
    }
    return true;
}

}  // namespace

ProtocolPendingOrderHelp::ProtocolPendingOrderHelp(PendingOrder* request)
    : m_request(request), m_rewards(new CCArray())
{
    setCode(kCode);
    m_request->retain();
}

ProtocolPendingOrderHelp::~ProtocolPendingOrderHelp()
{
    m_request->release();
    m_rewards->release();
}

void ProtocolPendingOrderHelp::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt64(m_request->getRequester()->getPlayerId());
    getSendBuffer()->writeInt32(m_request->getOrderId());
}

void ProtocolPendingOrderHelp::onSuccess()
{
    ProtocolReplyReader::readStaged(getReceiveBuffer(),
                                    [this](MISocketBuffer* buffer, Player* player, bool apply) {
                                        if (!readProperties(buffer, player, 2)) return false;
                                        Reward* reward = Reward::createFromBuffer(buffer);
                                        if (reward == nullptr) return false;
                                        // Without apply the reward is parsed only to prove the
                                        // reply whole, and the release below ends it.
                                        if (apply) m_rewards->addObject(reward);
                                        reward->release();
                                        return true;
                                    });
}

void ProtocolPendingOrderHelp::onFailure()
{
    const int32_t error = getErrorCode();
    if (error == 20025) {
        Player::sharedPlayer()->setAllianceId(-1);
        return;
    }
    int properties = 0;
    // The error code decides how many properties follow: one for 20011 and 20009, two for
    // kErrorAlreadyDone. For other codes nothing is read.
    if (error == 20011 || error == 20009) properties = 1;
    if (error == ProtocolFields::kErrorAlreadyDone) properties = 2;
    if (properties == 0) return;
    ProtocolReplyReader::readStaged(
        getReceiveBuffer(), [this, error, properties](MISocketBuffer* buffer, Player* player, bool apply) {
            // Read before the request is changed, so a cut-short reply leaves its help count
            // alone. With 20011, a count of 3 and a limit of 5 end as 5.
            if (!readProperties(buffer, player, properties)) return false;
            // The order has all the help it can take.
            if (apply && error == 20011)
                m_request->setHelpCount(m_request->getHelpLimit());
            return true;
        });
}
