// The update server's resource list and files, register and login.
#include "account/PasswordHash.h"
#include "account/PlayerRecordWriter.h"
#include "city/ServerPrison.h"
#include "protocol/MessageIds.h"
#include "quests/QuestStatus.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

// Login types whose register and login carry a platform user id (type 2 logs in by token only,
// type 3 sends a token beside the id).
bool sendsPlatformUserId(int32_t type)
{
    switch (type) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 14:
        case 15:
        case 16:
        case 17:
        case 20:
        case 22:
            return true;
        default:
            return false;
    }
}

std::string channelKey(int32_t type, const std::string& platformUserId)
{
    return std::to_string(type) + ":" + platformUserId;
}

// No platform here can tell whether an id is genuine, so a platform account is bound to a secret
// kept at its registration: type 3's token, else the push registration id, which the client
// makes once for its installation and sends with every register and login of every type.
const std::string& platformSecret(int32_t type, const std::string& token, const std::string& pushId)
{
    return type == 3 ? token : pushId;
}

// Whether the secret is the one kept for the account. An account made before secrets were kept
// takes the first one that reaches it.
bool provesAccount(RequestContext& c, size_t index, const std::string& secret)
{
    std::string& kept = c.service.player(index).settings.channelKey;
    if (kept.empty()) {
        kept = PasswordHash::of(secret);
        if (kept.empty()) return false;
        c.service.savePlayer(index);
        return true;
    }
    return PasswordHash::isHash(kept) && PasswordHash::matches(secret, kept);
}

WireBytes queryResList(RequestContext& c)
{
    const int32_t version = c.in.int32();
    c.in.int32();  // platform
    c.in.int32();  // login type
    c.in.int32();  // language
    const std::string digest = c.in.string();
    if (!c.in.ok()) return {};
    const ResourceList& resources = c.service.resources();
    if (version < GameService::kVersionCode) return errorPayload(MessageError::kVersion, {});
    if (digest == resources.listDigest()) return replyPayload({});
    return errorPayload(MessageError::kNewList, WireFields().string(resources.listDocument()));
}

WireBytes queryResFile(RequestContext& c)
{
    c.in.int32();  // language
    const ResourceList::File* file = c.service.resources().file(c.in.int32());
    if (!c.in.ok()) return {};
    if (file == nullptr) return errorPayload(MessageError::kUnknown, {});
    const std::string content(file->content.begin(), file->content.end());
    return replyPayload(WireFields().string(content));
}

// `password` is the one the client sent or was given; empty for a login without one. Only a hash
// of the old one is kept: a player that never chose its own is given a new one here, the client
// keeping what the record says; one the player chose is not told.
WireBytes playerRecord(RequestContext& c, size_t index, std::string password)
{
    if (password.empty() && c.service.player(index).settings.emailBinds == 0) {
        password = c.service.givePassword(index);
        c.service.savePlayer(index);
    }
    c.session.player = index;
    c.service.completeDueOrders(index, c.now);
    const ServerPlayer& player = c.service.player(index);
    WireFields status;
    writeQuestAndEventStatus(status, c.service.quests(), player, c.now);
    return PlayerRecordWriter::write(c.now, player, password, c.service.researchRules().ids(),
                                     ServerPrison::held(c.service, player, c.now), status,
                                     c.service.worldMap(), c.service.players(),
                                     static_cast<int32_t>(c.service.quests().dailyRewards().size()),
                                     c.service.wonder().titleOf(player.id));
}

WireBytes registerPlayer(RequestContext& c)
{
    c.in.int32();  // language
    c.in.int32();  // version
    const std::string pushId = c.in.string();
    const int32_t type = c.in.int32();
    c.in.string();  // facebook id
    std::string platformUserId;
    std::string token;
    if (sendsPlatformUserId(type)) platformUserId = c.in.string();
    if (type == 3) token = c.in.string();
    if (!c.in.ok()) return {};
    // An id is kept whole; one with a NUL in it is no id a platform gives.
    if (platformUserId.find('\0') != std::string::npos) return errorPayload(MessageError::kUnknown, {});

    // Without a secret the new player is bound to no id: its user name and password, which the
    // record carries, are the only way back in.
    const std::string& secret = platformSecret(type, token, pushId);
    const bool bound = sendsPlatformUserId(type) && !secret.empty();
    const std::string channel = bound ? channelKey(type, platformUserId) : std::string();
    const int64_t known = bound ? c.service.findChannel(channel) : -1;
    if (known >= 0) {
        // The id's account again, for its own installation only.
        if (!provesAccount(c, static_cast<size_t>(known), secret))
            return errorPayload(MessageError::kPassword, {});
        return replyPayload(playerRecord(c, static_cast<size_t>(known), {}));
    }
    std::string kept;
    if (bound) {
        kept = PasswordHash::of(secret);
        if (kept.empty()) return errorPayload(MessageError::kUnknown, {});
    }
    std::string password;
    const size_t index = c.service.addPlayer(channel, &password);
    if (bound) {
        c.service.player(index).settings.channelKey = kept;
        c.service.savePlayer(index);
    }
    return replyPayload(playerRecord(c, index, password));
}

WireBytes login(RequestContext& c)
{
    c.in.int32();  // language
    c.in.int32();  // version
    const std::string pushId = c.in.string();
    const int32_t type = c.in.int32();
    const bool facebook = c.in.int32() != 0;
    const bool relogin = c.in.int32() != 0;
    c.in.int32();  // server id
    int64_t index = -1;
    std::string platformUserId;
    std::string password;
    if (facebook) {
        c.in.string();  // no facebook accounts here
    } else if (relogin || type < 2) {
        const std::string username = c.in.string();
        password = c.in.string();
        if (relogin) c.in.int32();  // rated flag
        if (!c.in.ok()) return {};
        index = c.service.findUsername(username);
        if (index < 0) return errorPayload(MessageError::kMissing, {});
        ServerPlayer& player = c.service.player(static_cast<size_t>(index));
        if (password.empty() || !PasswordHash::matches(password, player.password))
            return errorPayload(MessageError::kPassword, {});
        // A plain password of an older file is kept hashed from its first login on.
        if (!PasswordHash::isHash(player.password)) {
            player.password = PasswordHash::of(password);
            c.service.savePlayer(static_cast<size_t>(index));
        }
    } else if (type == 2) {
        // A token alone: no id to find an account by, nor anything kept to check it against.
        c.in.string();
        if (!c.in.ok()) return {};
        return errorPayload(MessageError::kPassword, {});
    } else if (sendsPlatformUserId(type)) {
        platformUserId = c.in.string();
        std::string token;
        if (type == 3 || type == 9 || type == 10 || type == 11) token = c.in.string();
        if (!c.in.ok()) return {};
        const std::string& secret = platformSecret(type, token, pushId);
        if (secret.empty()) return errorPayload(MessageError::kPassword, {});
        index = c.service.findChannel(channelKey(type, platformUserId));
        // The client stores the id that comes with a missing account of type 8.
        if (index < 0 && type == 8)
            return errorPayload(MessageError::kMissing, WireFields().string(platformUserId));
        if (index >= 0 && !provesAccount(c, static_cast<size_t>(index), secret))
            return errorPayload(MessageError::kPassword, {});
    } else {
        // Any other type sends no credentials at all.
        return errorPayload(MessageError::kPassword, {});
    }
    if (!c.in.ok()) return {};
    if (index < 0) return errorPayload(MessageError::kMissing, {});
    WireFields reply;
    reply.raw(playerRecord(c, static_cast<size_t>(index), password));
    if (relogin) reply.int32(0);  // no rewards while away
    return replyPayload(reply);
}

}  // namespace

void addAccountRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kQueryResList, queryResList, Access::Anyone, false);
    table.add(MessageId::kQueryResFile, queryResFile, Access::Anyone, false);
    // New players are saved as they are made; a login completes ended orders and saves them.
    table.add(MessageId::kRegister, registerPlayer, Access::Anyone, false);
    table.add(MessageId::kLogin, login, Access::Anyone, false);
}
