/*
 * Reads the rewards and then the notices of a prisoner reply, keeping the rewards in the message.
 */
#include "protocol/city/PrisonerRewardRequest.h"

#include "core/CCArray.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ReplyReader.h"

PrisonerRewardRequest::PrisonerRewardRequest(int32_t code, Player* prisoner)
    : PlayerSummaryRequest(code, prisoner), m_rewards(new CCArray())
{
}

PrisonerRewardRequest::~PrisonerRewardRequest()
{
    m_rewards->release();
}

void PrisonerRewardRequest::onSuccess()
{
    ReplyReader reply(this);
    CCArray* rewards = CCArray::create();
    reply.readRewards(rewards);
    if (!reply.intact()) return;
    // The rewards are kept from here on, even if the notices behind them cannot be read.
    m_rewards->addObjectsFromArray(rewards);
    // The notices apply to the player as they are read; the message keeps none.
    NoticeGroup* notices = ProtocolFields::readNotices(reply.buffer());
    // A null result means the notices failed, which finishWith() is told.
    reply.finishWith(notices != nullptr);
    if (notices != nullptr) notices->release();
}
