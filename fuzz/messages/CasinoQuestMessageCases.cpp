/*
 * Appends casino, reward, quest, event and gem requests to the caller's list of message cases,
 * each as a message code and a function that builds the request on demand. Hit, stand and cheat
 * also install a new shared blackjack game when their maker runs, so calling those makers changes
 * process-wide state as well as returning a request. The request's own reference passes to the
 * maker's caller.
 */
#include "MessageCases.h"

#include "core/CCArray.h"
#include "model/casino/Blackjack.h"
#include "model/casino/Poker.h"
#include "protocol/account/ProtocolClaimOnlineReward.h"
#include "protocol/account/ProtocolClaimSpecialOnlineReward.h"
#include "protocol/casino/ProtocolBlackjackCheat.h"
#include "protocol/casino/ProtocolBlackjackHit.h"
#include "protocol/casino/ProtocolBlackjackResume.h"
#include "protocol/casino/ProtocolBlackjackStand.h"
#include "protocol/casino/ProtocolBlackjackStart.h"
#include "protocol/gear/ProtocolGemMerge.h"
#include "protocol/gear/ProtocolGemShopPurchase.h"
#include "protocol/gear/ProtocolGemShopQuery.h"
#include "protocol/gear/ProtocolGemShopRefresh.h"
#include "protocol/quests/ProtocolEventQuery.h"
#include "protocol/quests/ProtocolEventReward.h"
#include "protocol/quests/ProtocolNobleTitleQuery.h"
#include "protocol/quests/ProtocolQuestComplete.h"
#include "protocol/quests/ProtocolQuestQuery.h"

namespace {

// The table sends its requests only while a game is dealt: the case deals one, as a start reply
// installs it.
MIProtocol* withDealtGame(MIProtocol* request)
{
    // The request was built before this call, as its argument, so its constructor ran before this
    // game was installed; only what it does later sees the two cards.
    Blackjack* game = Blackjack::create();
    for (int i = 0; i < 2; ++i) {
        Poker* card = Poker::create();
        // The array keeps its own reference to the card, so the one from create is given up on the
        // next line.
        game->getPlayerCards()->addObject(card);
        card->release();
    }
    // The shared slot has to hold a reference of its own, since the next release drops the one
    // from create. The game stays installed after the maker returns, until something replaces or
    // clears it.
    Blackjack::setSharedBlackjack(game);
    game->release();
    return request;
}

}  // namespace

void addCasinoQuestMessageCases(std::vector<MessageCase>& cases)
{
    // Needs no dealt game, as starting is what brings one about; only the table index is set.
    cases.push_back({ProtocolBlackjackStart::kCode, []() -> MIProtocol* {
                         auto* start = new ProtocolBlackjackStart();
                         start->setTableIndex(1);
                         return start;
                     }});
    // The two dealt cards sit at positions 0 and 1 of the player's array, and the hit names index
    // 2.
    cases.push_back({ProtocolBlackjackHit::kCode, []() -> MIProtocol* {
                         auto* hit = new ProtocolBlackjackHit();
                         hit->setCardIndex(2);
                         return withDealtGame(hit);
                     }});
    cases.push_back(
        {ProtocolBlackjackStand::kCode, []() -> MIProtocol* { return withDealtGame(new ProtocolBlackjackStand()); }});
    // Sent without dealing, so it runs against whatever shared game is there, or none.
    cases.push_back(
        {ProtocolBlackjackResume::kCode, []() -> MIProtocol* { return new ProtocolBlackjackResume(); }});
    cases.push_back(
        {ProtocolBlackjackCheat::kCode, []() -> MIProtocol* { return withDealtGame(new ProtocolBlackjackCheat()); }});
    cases.push_back(
        {ProtocolClaimOnlineReward::kCode, []() -> MIProtocol* { return new ProtocolClaimOnlineReward(); }});
    cases.push_back({ProtocolClaimSpecialOnlineReward::kCode,
                     []() -> MIProtocol* { return new ProtocolClaimSpecialOnlineReward(true); }});
    cases.push_back({ProtocolQuestQuery::kCode, []() -> MIProtocol* { return new ProtocolQuestQuery(); }});
    // Without a quest the group type goes out as -1; the refresh flag makes the reply carry the list.
    cases.push_back({ProtocolQuestComplete::kCode,
                     []() -> MIProtocol* { return new ProtocolQuestComplete(nullptr, 1); }});
    cases.push_back({ProtocolEventQuery::kCode, []() -> MIProtocol* { return new ProtocolEventQuery(); }});
    cases.push_back({ProtocolEventReward::kCode, []() -> MIProtocol* { return new ProtocolEventReward(1); }});
    cases.push_back({ProtocolGemMerge::kCode, []() -> MIProtocol* { return new ProtocolGemMerge(2000); }});
    cases.push_back(
        {ProtocolGemShopQuery::kCode, []() -> MIProtocol* { return new ProtocolGemShopQuery(); }});
    cases.push_back(
        {ProtocolGemShopPurchase::kCode, []() -> MIProtocol* { return new ProtocolGemShopPurchase(0); }});
    cases.push_back(
        {ProtocolGemShopRefresh::kCode, []() -> MIProtocol* { return new ProtocolGemShopRefresh(); }});
    cases.push_back(
        {ProtocolNobleTitleQuery::kCode, []() -> MIProtocol* { return new ProtocolNobleTitleQuery(); }});
}
