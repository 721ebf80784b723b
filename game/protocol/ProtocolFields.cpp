/*
 * Holds the steps that requests share: writing the client header and strings, applying property
 * updates, reading notices and judging whether a reply held. The readers consume the receive
 * buffer in place, so callers must call them in wire order. A handler gathers the readers'
 * results, passes them to readsHeld and applies its own effects after a true.
 */
#include "protocol/ProtocolFields.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/Profile.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketBuffer.h"
#include "model/push/NoticeGroup.h"
#include "model/Player.h"

namespace {

constexpr int32_t kProtocolVersion = 2;

}  // namespace

namespace ProtocolFields {

void writeClientHeader(MISocketBuffer* buffer)
{
    Profile* profile = Profile::sharedProfile();
    const int language = profile->getLanguage();
    // Languages other than 0 and 1 are folded into 2, so a profile language of 5 is sent as 2.
    buffer->writeInt32(language == 0 || language == 1 ? language : 2);
    buffer->writeInt32(kProtocolVersion);
    writeString(buffer, profile->getPushRegistrationId());
}

bool identifiesByPlatformUserId(int32_t loginType)
{
    switch (loginType) {
        case 4:
        case 5:
        case 7:
        case 8:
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

void writeString(MISocketBuffer* buffer, CCString* text)
{
    buffer->writeString(text != nullptr ? text->getCString() : "");
}

int32_t readPropertyUpdate(MISocketBuffer* buffer)
{
    Player* player = Player::sharedPlayer();
    if (player != nullptr) return player->readPropertyUpdate(buffer);
    // A throwaway player does the reading when there is no current one, so the read position still
    // moves past the record and the fields after it stay aligned.
    Player* scratch = Player::create();
    const int32_t id = scratch->readPropertyUpdate(buffer);
    scratch->release();
    return id;
}

void readShortfall(MIProtocol* protocol)
{
    if (protocol->getErrorCode() == kErrorNotEnough) readPropertyUpdate(protocol->getReceiveBuffer());
}

NoticeGroup* readNotices(MISocketBuffer* buffer)
{
    auto* notices = new NoticeGroup();
    if (!notices->readFromBuffer(buffer)) {
        notices->release();
        return nullptr;
    }
    return notices;
}

void markCutShort(MISocketBuffer* buffer)
{
    // The order matters: with the position at 40 of 100 bytes, the length becomes 40 and the
    // four-byte read then runs out.
    buffer->setLength(buffer->getReadPosition());
    buffer->readInt32();
}

bool readsHeld(MIProtocol* protocol, bool readersOk)
{
    MISocketBuffer* buffer = protocol->getReceiveBuffer();
    // The overrun is tested first because a short payload can also make a reader fail, and that
    // case must not be logged as a refused record.
    if (buffer == nullptr || buffer->isOverrun()) return false;
    if (readersOk) return true;
    // A record the model refused (an unknown kind): what follows it cannot be read either.
    CCLog("protocol %d: reply holds a record that cannot be read", protocol->getCode());
    protocol->setResult(MIProtocol::kMalformedResult);
    protocol->setErrorCode(MIProtocol::kMalformedError);
    return false;
}

}  // namespace ProtocolFields
