/*
 * Claims a quest's reward, naming the quest to the server by its group's type. The refresh flag
 * sent in the request also decides how the reply is parsed, because readStatus expects a quest
 * list only when it is nonzero. Both reply handlers end in readStatus, the success one after
 * rewards and notices.
 */
#include "protocol/quests/ProtocolQuestComplete.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestData.h"
#include "data/quests/QuestGroup.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

ProtocolQuestComplete::ProtocolQuestComplete(QuestData* quest, int32_t refreshList)
    : m_quest(quest), m_refreshList(refreshList), m_quests(new CCArray()), m_rewards(new CCArray())
{
    // The code goes through the base's setter, as for every message.
    setCode(kCode);
    if (m_quest != nullptr) m_quest->retain();
}

ProtocolQuestComplete::~ProtocolQuestComplete()
{
    if (m_quest != nullptr) m_quest->release();
    m_quests->release();
    m_rewards->release();
}

void ProtocolQuestComplete::encode()
{
    MIProtocolResponse::encode();
    Quest* quest = m_quest != nullptr ? m_quest->getQuest() : nullptr;
    QuestGroup* group = quest != nullptr ? quest->getGroup() : nullptr;
    if (group == nullptr) CCLog("message %d: the quest has no group", kCode);
    // Without a group the request still goes out, with -1 in place of the type.
    getSendBuffer()->writeInt32(group != nullptr ? group->getType() : -1);
    getSendBuffer()->writeInt32(m_refreshList);
}

bool ProtocolQuestComplete::readStatus(MISocketBuffer* buffer)
{
    if (!ProtocolRead::questStatus(buffer, Player::sharedPlayer())) return false;
    // With the flag at 0 the read ends after the status and m_quests stays empty.
    return m_refreshList == 0 || ProtocolRead::quests(buffer, m_quests);
}

void ProtocolQuestComplete::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    // A cut reply is a failure, whose rewards no screen shows.
    if (!(ProtocolRead::rewardsAndNotices(buffer, m_rewards) && readStatus(buffer)) && !buffer->isOverrun())
        markMalformed();
}

void ProtocolQuestComplete::onFailure()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    // The error code is tested first, so for other codes nothing is read from the buffer.
    if (getErrorCode() == ProtocolFields::kErrorNotEnough && !readStatus(buffer) && !buffer->isOverrun())
        markMalformed();
}
