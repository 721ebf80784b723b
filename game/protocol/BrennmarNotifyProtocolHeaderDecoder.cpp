/*
 * Maps the numeric code of a pushed message to a new object of the matching notify class. The
 * decoder reads nothing from the buffer itself; it only hands it to the chosen constructor. A new
 * kind of push needs its header included here and its own case, or it falls through to the null
 * result.
 */
#include "protocol/BrennmarNotifyProtocolHeaderDecoder.h"

#include "protocol/ProtocolNotifyConcurrentLogin.h"
#include "protocol/ProtocolNotifyShutdown.h"
#include "protocol/ProtocolNotifyCharge.h"
#include "protocol/ProtocolNotifyReward.h"
#include "protocol/ProtocolNotifyChat.h"
#include "protocol/ProtocolNotifyNoticeGroup.h"
#include "protocol/ProtocolNotifyOrderComplete.h"
#include "protocol/ProtocolNotifyOrderForHelp.h"
#include "protocol/ProtocolNotifyOrderHelp.h"
#include "protocol/ProtocolNotifyOrderChange.h"
#include "protocol/ProtocolNotifyTroopData.h"
#include "protocol/ProtocolNotifyAttack.h"
#include "protocol/ProtocolNotifyAttackLairStatus.h"
#include "protocol/ProtocolNotifyWonderTitleChange.h"
#include "protocol/ProtocolNotifyBroadcastNewKing.h"
#include "protocol/ProtocolNotifyHeroBack.h"
#include "protocol/ProtocolNotifyHeroEscaped.h"
#include "protocol/ProtocolNotifyHeroCaptured.h"
#include "protocol/ProtocolNotifyHeroReleased.h"
#include "protocol/ProtocolNotifyHeroExecuted.h"
#include "protocol/ProtocolNotifyRename.h"
#include "protocol/ProtocolNotifyEffectData.h"
#include "protocol/ProtocolNotifyHeroExp.h"
#include "protocol/ProtocolNotifyQuestStatus.h"
#include "protocol/ProtocolNotifyEventStatus.h"
#include "protocol/ProtocolNotifyPrisonerCount.h"

// Returns an object made with plain new and keeps no pointer to it, so the caller takes over that
// first reference. The result has to be checked for null before use, because a code without a case
// creates nothing.
MIProtocol* BrennmarNotifyProtocolHeaderDecoder::createNotify(int32_t code, MISocketBuffer* buffer)
{
    // Each label is the kCode of the class built under it, so the labels must be compile-time
    // constants and differ from one another; two classes with the same code would stop this switch
    // from compiling. The order of the cases has no effect.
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
        // ForHelp and Help are two different pushes with nearly the same name. Every branch
        // converts to MIProtocol*, so the compiler would accept a label paired with the wrong
        // class; keep the two lines of a case in step.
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
        // Nothing has been read from the buffer at this point, so what to do with an unknown push
        // is left to the caller.
        return nullptr;
    }
}
