/*
 * Reads a mail's claimed flag and its rewards, and gives an empty action text once the mail is
 * claimed.
 */
#include "model/mail/MailReward.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/mail/CombatResult.h"

MailReward::MailReward() : m_rewards(CCArray::create())
{
    m_rewards->retain();
}

MailReward::~MailReward()
{
    m_rewards->release();
}

CCString* MailReward::getActionText() const
{
    if (m_claimed) return safeFormatString("");
    return Mail::getActionText();
}

bool MailReward::readBody(MISocketBuffer* buffer)
{
    m_claimed = ModelRead::boolean(buffer);
    // A cut flag ends the read before the reward list is touched, though m_claimed has already
    // been overwritten.
    if (!ModelRead::intact(buffer)) return false;
    return CombatResult::readRewards(buffer, m_rewards);
}
