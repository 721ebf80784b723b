/*
 * Appends alliance, reinforcement and prisoner requests to the caller's list of message cases,
 * each as a message code and a function that builds the request. The builders go through one
 * template, make, which creates the arguments' request first and then releases the arguments, so a
 * case can create its objects inline and leak none of them. Objects handed to make must therefore
 * come with a reference of their own, as those from new and the create calls used here do. Nothing
 * is built until a maker is called, and each call creates new argument objects.
 */
#include "MessageCases.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "model/alliance/AllianceGift.h"
#include "model/army/TroopArmy.h"
#include "model/army/TroopArmySlot.h"
#include "protocol/alliance/ProtocolAllianceAcceptMember.h"
#include "protocol/alliance/ProtocolAllianceArmyJoin.h"
#include "protocol/alliance/ProtocolAllianceChangeDescription.h"
#include "protocol/alliance/ProtocolAllianceChangeName.h"
#include "protocol/alliance/ProtocolAllianceChangePortrait.h"
#include "protocol/alliance/ProtocolAllianceChangeRecruitType.h"
#include "protocol/alliance/ProtocolAllianceChangeTitle.h"
#include "protocol/alliance/ProtocolAllianceClaimGift.h"
#include "protocol/alliance/ProtocolAllianceCreate.h"
#include "protocol/alliance/ProtocolAllianceExpel.h"
#include "protocol/alliance/ProtocolAllianceInvite.h"
#include "protocol/alliance/ProtocolAllianceJoin.h"
#include "protocol/alliance/ProtocolAllianceQueryApplication.h"
#include "protocol/alliance/ProtocolAllianceQueryGift.h"
#include "protocol/alliance/ProtocolAllianceQueryMember.h"
#include "protocol/alliance/ProtocolAllianceQueryShop.h"
#include "protocol/alliance/ProtocolAllianceQueryWar.h"
#include "protocol/alliance/ProtocolAllianceQuit.h"
#include "protocol/alliance/ProtocolAllianceSearch.h"
#include "protocol/alliance/ProtocolAllianceUnlockRallySlot.h"
#include "protocol/alliance/ProtocolReinforcementQuery.h"
#include "protocol/alliance/ProtocolReinforcementQueryAlliance.h"
#include "protocol/city/ProtocolPrisonerExecute.h"
#include "protocol/city/ProtocolPrisonerQuery.h"
#include "protocol/city/ProtocolPrisonerRelease.h"
#include "protocol/city/ProtocolPrisonerRescue.h"
#include "protocol/city/ProtocolPrisonerSelfQuery.h"

namespace {

// The overloads let make treat its arguments alike: objects lose one reference, and numbers and
// flags are ignored. An argument's static type picks the overload, so an object's class must be
// fully declared here. A pointer to a class only forward declared, or not derived from CCObject,
// would convert to bool instead, compile without error and never be released.
void drop(CCObject* object)
{
    // A case may pass a null object, as the second member query does, and there is nothing to
    // release then.
    if (object != nullptr) object->release();
}
// Plain values hold no reference. The braces in calls such as int64_t{42} fix the type, so that it
// matches one of these overloads exactly.
void drop(int32_t) {}
void drop(int64_t) {}
void drop(bool) {}

// The request retains what it keeps; the references the maker created go afterwards.
template <class Request, class... Args>
MIProtocol* make(Args... args)
{
    // The request must exist before the drops. An alliance starts with one reference, goes to two
    // when the request retains it, and is back to one after the drop; dropped first, it would be
    // destroyed before the request saw it. The drops run left to right, and with no arguments the
    // fold does nothing.
    MIProtocol* request = new Request(args...);
    (drop(args), ...);
    return request;
}

// Returns a new player with its id set to 7001. The caller gets the creator's reference, so the
// result has to go through make or be released by hand.
Player* summary()
{
    Player* player = Player::create();
    player->setPlayerId(7001);
    return player;
}

// Uses new so that the string arrives with a reference for make to drop; a string that is already
// due to be released elsewhere would lose one reference too many.
CCString* text(const char* value)
{
    return new CCString(value);
}

}  // namespace

// The lambdas name no return type because make already returns MIProtocol*, whatever the request
// class.
void addAllianceMessageCases(std::vector<MessageCase>& cases)
{
    cases.push_back({ProtocolAllianceCreate::kCode,
                     [] { return make<ProtocolAllianceCreate>(text("Iron Pact"), int32_t{3}); }});
    cases.push_back(
        {ProtocolAllianceSearch::kCode, [] { return make<ProtocolAllianceSearch>(int64_t{42}); }});
    cases.push_back({ProtocolAllianceJoin::kCode, [] { return make<ProtocolAllianceJoin>(int64_t{42}); }});
    cases.push_back({ProtocolAllianceQueryMember::kCode,
                     [] { return make<ProtocolAllianceQueryMember>(Alliance::create(), int32_t{1}); }});
    // The member query without an alliance. The cast gives the null pointer the type Alliance*, so
    // it takes the same path through make as a real alliance.
    cases.push_back(
        {ProtocolAllianceQueryMember::kCode,
         [] { return make<ProtocolAllianceQueryMember>(static_cast<Alliance*>(nullptr), int32_t{0}); }});
    cases.push_back({ProtocolAllianceAcceptMember::kCode, [] {
                         return make<ProtocolAllianceAcceptMember>(Alliance::create(), summary(), int32_t{1});
                     }});
    // Differs from the case above only in the last argument, 0 instead of 1, so both values of it
    // are sent.
    cases.push_back({ProtocolAllianceAcceptMember::kCode, [] {
                         return make<ProtocolAllianceAcceptMember>(Alliance::create(), summary(), int32_t{0});
                     }});
    cases.push_back({ProtocolAllianceQueryShop::kCode,
                     [] { return make<ProtocolAllianceQueryShop>(Alliance::create()); }});
    cases.push_back({ProtocolAllianceClaimGift::kCode, [] {
                         return make<ProtocolAllianceClaimGift>(Alliance::create(), AllianceGift::create());
                     }});
    cases.push_back({ProtocolAllianceChangeName::kCode,
                     [] { return make<ProtocolAllianceChangeName>(Alliance::create(), text("Iron Pact")); }});
    cases.push_back({ProtocolAllianceChangePortrait::kCode,
                     [] { return make<ProtocolAllianceChangePortrait>(Alliance::create(), int32_t{2}); }});
    // Mixes an object with an int32_t, an int64_t and a bool, one argument for each overload of
    // drop; only the alliance is released.
    cases.push_back({ProtocolAllianceChangeRecruitType::kCode, [] {
                         return make<ProtocolAllianceChangeRecruitType>(Alliance::create(), int32_t{1},
                                                                        int64_t{5000}, false);
                     }});
    cases.push_back({ProtocolAllianceChangeTitle::kCode, [] {
                         return make<ProtocolAllianceChangeTitle>(Alliance::create(), summary(), int32_t{1});
                     }});
    cases.push_back({ProtocolAllianceQuit::kCode, [] { return make<ProtocolAllianceQuit>(); }});
    cases.push_back({ProtocolAllianceExpel::kCode, [] { return make<ProtocolAllianceExpel>(summary()); }});
    cases.push_back({ProtocolAllianceQueryGift::kCode,
                     [] { return make<ProtocolAllianceQueryGift>(Alliance::create()); }});
    cases.push_back({ProtocolAllianceQueryApplication::kCode,
                     [] { return make<ProtocolAllianceQueryApplication>(Alliance::create()); }});
    cases.push_back({ProtocolAllianceChangeDescription::kCode, [] {
                         return make<ProtocolAllianceChangeDescription>(Alliance::create(), text("Welcome"));
                     }});
    cases.push_back({ProtocolAllianceInvite::kCode, [] { return make<ProtocolAllianceInvite>(summary()); }});
    cases.push_back({ProtocolReinforcementQuery::kCode, [] { return make<ProtocolReinforcementQuery>(); }});
    cases.push_back({ProtocolReinforcementQueryAlliance::kCode,
                     [] { return make<ProtocolReinforcementQueryAlliance>(summary()); }});
    // Two objects and two numbers in turn: after the request is built, the army and the slot each
    // lose the maker's reference.
    cases.push_back({ProtocolAllianceUnlockRallySlot::kCode, [] {
                         return make<ProtocolAllianceUnlockRallySlot>(TroopArmy::create(), int32_t{2},
                                                                      TroopArmySlot::create(), int32_t{1});
                     }});
    cases.push_back(
        {ProtocolPrisonerRelease::kCode, [] { return make<ProtocolPrisonerRelease>(summary()); }});
    cases.push_back(
        {ProtocolPrisonerExecute::kCode, [] { return make<ProtocolPrisonerExecute>(summary()); }});
    cases.push_back({ProtocolPrisonerSelfQuery::kCode, [] { return make<ProtocolPrisonerSelfQuery>(); }});
    cases.push_back({ProtocolPrisonerRescue::kCode, [] { return make<ProtocolPrisonerRescue>(); }});
    cases.push_back(
        {ProtocolAllianceQueryWar::kCode, [] { return make<ProtocolAllianceQueryWar>(Alliance::create()); }});
    cases.push_back({ProtocolAllianceArmyJoin::kCode, [] {
                         // Troop choices need the troop table; an empty list is a count of 0.
                         return make<ProtocolAllianceArmyJoin>(TroopArmy::create(), new CCArray());
                     }});
    cases.push_back({ProtocolPrisonerQuery::kCode, [] { return make<ProtocolPrisonerQuery>(); }});
}
