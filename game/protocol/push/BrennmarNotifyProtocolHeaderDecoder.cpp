/*
 * Turns the numeric code of a push into the message object that handles it. The code is compared
 * with the kCode of each notify class, and the matching class is constructed over the received
 * buffer. Nothing is read from the buffer here, so decoding is left to the chosen class, and no
 * state is kept between calls. The includes are needed in full because the switch uses each
 * class's constant and constructor and converts its pointer to MIProtocol. A new push therefore
 * needs both an include and a case.
 */
#include "protocol/push/BrennmarNotifyProtocolHeaderDecoder.h"

#include "protocol/push/ProtocolNotifyConcurrentLogin.h"
#include "protocol/push/ProtocolNotifyShutdown.h"
#include "protocol/push/ProtocolNotifyCharge.h"
#include "protocol/push/ProtocolNotifyReward.h"
#include "protocol/push/ProtocolNotifyChat.h"
#include "protocol/push/ProtocolNotifyNoticeGroup.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "protocol/push/ProtocolNotifyOrderForHelp.h"
#include "protocol/push/ProtocolNotifyOrderHelp.h"
#include "protocol/push/ProtocolNotifyOrderChange.h"
#include "protocol/push/ProtocolNotifyTroopData.h"
#include "protocol/push/ProtocolNotifyAttack.h"
#include "protocol/push/ProtocolNotifyAttackLairStatus.h"
#include "protocol/push/ProtocolNotifyWonderTitleChange.h"
#include "protocol/push/ProtocolNotifyBroadcastNewKing.h"
#include "protocol/push/ProtocolNotifyHeroBack.h"
#include "protocol/push/ProtocolNotifyHeroEscaped.h"
#include "protocol/push/ProtocolNotifyHeroCaptured.h"
#include "protocol/push/ProtocolNotifyHeroReleased.h"
#include "protocol/push/ProtocolNotifyHeroExecuted.h"
#include "protocol/push/ProtocolNotifyRename.h"
#include "protocol/push/ProtocolNotifyEffectData.h"
#include "protocol/push/ProtocolNotifyHeroExp.h"
#include "protocol/push/ProtocolNotifyQuestStatus.h"
#include "protocol/push/ProtocolNotifyEventStatus.h"
#include "protocol/push/ProtocolNotifyPrisonerCount.h"

// The caller receives a newly allocated object, or null for an unlisted code, and so has to check
// the result before using it. The code arrives as an argument of its own, so the caller must have
// worked it out beforehand; the buffer pointer is passed on unchanged.
MIProtocol* BrennmarNotifyProtocolHeaderDecoder::createNotify(int32_t code, MISocketBuffer* buffer)
{
    // Case labels must be distinct constants, so two notify classes sharing a kCode would fail to
    // compile here rather than shadow one another. The order of the cases therefore has no effect.
    switch (code) {
    case ProtocolNotifyConcurrentLogin::kCode:
        return new ProtocolNotifyConcurrentLogin(buffer);
    case ProtocolNotifyShutdown::kCode:
        return new ProtocolNotifyShutdown(buffer);
    case ProtocolNotifyCharge::kCode:
        return new ProtocolNotifyCharge(buffer);
    case ProtocolNotifyReward::kCode:
        return new ProtocolNotifyReward(buffer);
    case ProtocolNotifyChat::kCode:
        return new ProtocolNotifyChat(buffer);
    case ProtocolNotifyNoticeGroup::kCode:
        return new ProtocolNotifyNoticeGroup(buffer);
    case ProtocolNotifyOrderComplete::kCode:
        return new ProtocolNotifyOrderComplete(buffer);
    case ProtocolNotifyOrderForHelp::kCode:
        return new ProtocolNotifyOrderForHelp(buffer);
    case ProtocolNotifyOrderHelp::kCode:
        return new ProtocolNotifyOrderHelp(buffer);
    case ProtocolNotifyOrderChange::kCode:
        return new ProtocolNotifyOrderChange(buffer);
    case ProtocolNotifyTroopData::kCode:
        return new ProtocolNotifyTroopData(buffer);
    case ProtocolNotifyAttack::kCode:
        return new ProtocolNotifyAttack(buffer);
    case ProtocolNotifyAttackLairStatus::kCode:
        return new ProtocolNotifyAttackLairStatus(buffer);
    case ProtocolNotifyWonderTitleChange::kCode:
        return new ProtocolNotifyWonderTitleChange(buffer);
    case ProtocolNotifyBroadcastNewKing::kCode:
        return new ProtocolNotifyBroadcastNewKing(buffer);
    case ProtocolNotifyHeroBack::kCode:
        return new ProtocolNotifyHeroBack(buffer);
    case ProtocolNotifyHeroEscaped::kCode:
        return new ProtocolNotifyHeroEscaped(buffer);
    case ProtocolNotifyHeroCaptured::kCode:
        return new ProtocolNotifyHeroCaptured(buffer);
    case ProtocolNotifyHeroReleased::kCode:
        return new ProtocolNotifyHeroReleased(buffer);
    case ProtocolNotifyHeroExecuted::kCode:
        return new ProtocolNotifyHeroExecuted(buffer);
    case ProtocolNotifyRename::kCode:
        return new ProtocolNotifyRename(buffer);
    case ProtocolNotifyEffectData::kCode:
        return new ProtocolNotifyEffectData(buffer);
    case ProtocolNotifyHeroExp::kCode:
        return new ProtocolNotifyHeroExp(buffer);
    case ProtocolNotifyQuestStatus::kCode:
        return new ProtocolNotifyQuestStatus(buffer);
    case ProtocolNotifyEventStatus::kCode:
        return new ProtocolNotifyEventStatus(buffer);
    case ProtocolNotifyPrisonerCount::kCode:
        return new ProtocolNotifyPrisonerCount(buffer);
    default:
        // An unlisted code allocates nothing and leaves the buffer unread.
        return nullptr;
    }
}
