/*
 * Appends the chat, contact, mail and gear requests, each as a code and a captureless lambda that
 * builds the request when called. No request exists while the list is being filled. Objects made
 * as constructor arguments start with one reference held here, are handed over and then released,
 * so a request must keep its own reference to whatever it reads later. withOwned carries out that
 * sequence, and withPlayer and withMail feed it a fresh player or mail.
 */
#include "MessageCases.h"

#include "core/CCString.h"
#include "data/gear/GearData.h"
#include "model/Player.h"
#include "model/mail/Mail.h"
#include "protocol/campaign/ProtocolQueryObtain.h"
#include "protocol/chat/ProtocolQueryChat.h"
#include "protocol/chat/ProtocolSelectChatChannel.h"
#include "protocol/chat/ProtocolSendChat.h"
#include "protocol/gear/ProtocolGearBreak.h"
#include "protocol/gear/ProtocolGearEmbed.h"
#include "protocol/gear/ProtocolGearEmbedGem.h"
#include "protocol/gear/ProtocolGearForge.h"
#include "protocol/gear/ProtocolGearRemoveGem.h"
#include "protocol/gear/ProtocolGearUse.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "protocol/mail/ProtocolClaimMailReward.h"
#include "protocol/mail/ProtocolDeleteContact.h"
#include "protocol/mail/ProtocolForwardMail.h"
#include "protocol/mail/ProtocolHandleBatchMail.h"
#include "protocol/mail/ProtocolQueryContact.h"
#include "protocol/mail/ProtocolQueryMailDetail.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "protocol/mail/ProtocolRemoveMail.h"
#include "protocol/mail/ProtocolSaveMail.h"
#include "protocol/mail/ProtocolSendMail.h"

namespace {

// A summary of another player, owned by the caller.
Player* otherPlayer()
{
    Player* player = Player::create();
    player->setPlayerId(77);
    return player;
}

// A reward mail, owned by the caller.
Mail* rewardMail()
{
    Mail* mail = Mail::createByType(1);
    mail->setMailId(9001);
    return mail;
}

// The request made with the object; the request holds the only reference left.
template <class T, class Make>
MIProtocol* withOwned(T* object, Make make)
{
    // The release has to come after make, because the constructor is still using the object during
    // that call. A lambda may return its own request class; this assignment converts the pointer
    // to MIProtocol*.
    MIProtocol* request = make(object);
    object->release();
    return request;
}

// Make is a template parameter and not a function pointer, so the lambda passed in may capture, as
// the one for ProtocolSendMail does with its content.
template <class Make>
MIProtocol* withPlayer(Make make)
{
    return withOwned(otherPlayer(), make);
}

// Can wrap withPlayer, since a lambda returning MIProtocol* fits as well as one returning a
// concrete request.
template <class Make>
MIProtocol* withMail(Make make)
{
    return withOwned(rewardMail(), make);
}

}  // namespace

// The outer lambdas must spell out the MIProtocol* return type: a captureless lambda converts to
// the make pointer only if its return type matches exactly. For the same reason they cannot
// capture, so the objects a request needs are made inside them.
void addSocialGearMessageCases(std::vector<MessageCase>& cases)
{
    cases.push_back({ProtocolSendChat::kCode, []() -> MIProtocol* {
                         auto* text = new CCString("hello");
                         auto* request = new ProtocolSendChat(text);
                         text->release();
                         return request;
                     }});
    cases.push_back(
        {ProtocolSelectChatChannel::kCode, []() -> MIProtocol* { return new ProtocolSelectChatChannel(2); }});
    cases.push_back({ProtocolQueryChat::kCode, []() -> MIProtocol* { return new ProtocolQueryChat(0, 0); }});
    cases.push_back({ProtocolAddContact::kCode, []() -> MIProtocol* {
                         return withPlayer([](Player* p) { return new ProtocolAddContact(p, 0); });
                     }});
    cases.push_back({ProtocolDeleteContact::kCode, []() -> MIProtocol* {
                         return withPlayer([](Player* p) { return new ProtocolDeleteContact(p, 0); });
                     }});
    cases.push_back(
        {ProtocolQueryContact::kCode, []() -> MIProtocol* { return new ProtocolQueryContact(1, 0); }});
    cases.push_back(
        {ProtocolQueryMailList::kCode, []() -> MIProtocol* { return new ProtocolQueryMailList(0, 0, -1); }});
    cases.push_back({ProtocolQueryMailDetail::kCode, []() -> MIProtocol* {
                         return withMail([](Mail* m) { return new ProtocolQueryMailDetail(0, m); });
                     }});
    cases.push_back({ProtocolSendMail::kCode, []() -> MIProtocol* {
                         auto* content = new CCString("content");
                         // The constructor runs inside withPlayer, so content must stay alive
                         // until that call returns and is released only afterwards. The player's
                         // reference has already been dropped by then.
                         auto* request = withPlayer(
                             [content](Player* p) { return new ProtocolSendMail(p, nullptr, content); });
                         content->release();
                         return request;
                     }});
    cases.push_back({ProtocolRemoveMail::kCode, []() -> MIProtocol* {
                         return withMail([](Mail* m) { return new ProtocolRemoveMail(m, 0); });
                     }});
    cases.push_back({ProtocolSaveMail::kCode, []() -> MIProtocol* {
                         return withMail([](Mail* m) { return new ProtocolSaveMail(m, 1); });
                     }});
    cases.push_back({ProtocolForwardMail::kCode, []() -> MIProtocol* {
                         // Two owned objects are needed, so the helpers nest. The order is: mail
                         // made, player made, request built, player released, mail released. The
                         // inner lambda can use m because the outer withOwned releases the mail
                         // only after the inner call has returned.
                         return withMail([](Mail* m) {
                             return withPlayer(
                                 [m](Player* p) { return new ProtocolForwardMail(0, m, p, nullptr); });
                         });
                     }});
    cases.push_back(
        {ProtocolHandleBatchMail::kCode, []() -> MIProtocol* { return new ProtocolHandleBatchMail(0, 1); }});
    cases.push_back({ProtocolClaimMailReward::kCode, []() -> MIProtocol* {
                         return withMail([](Mail* m) { return new ProtocolClaimMailReward(m); });
                     }});
    cases.push_back({ProtocolGearForge::kCode, []() -> MIProtocol* { return new ProtocolGearForge(1, 0); }});
    cases.push_back({ProtocolGearBreak::kCode, []() -> MIProtocol* { return new ProtocolGearBreak(5, 0); }});
    cases.push_back({ProtocolGearEmbed::kCode, []() -> MIProtocol* { return new ProtocolGearEmbed(5, 0); }});
    cases.push_back({ProtocolGearUse::kCode, []() -> MIProtocol* {
                         // These are the steps of withOwned written out. The id is set before the
                         // request is built, so it is 5 whether the constructor copies it or the
                         // request reads it later.
                         auto* gear = new GearData();
                         gear->setId(5);
                         auto* request = new ProtocolGearUse(gear, 1);
                         gear->release();
                         return request;
                     }});
    cases.push_back(
        {ProtocolGearEmbedGem::kCode, []() -> MIProtocol* { return new ProtocolGearEmbedGem(5, 0, 700); }});
    cases.push_back(
        {ProtocolGearRemoveGem::kCode, []() -> MIProtocol* { return new ProtocolGearRemoveGem(5, 0, 0); }});
}
