
#include <vector>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/Profile.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketBuffer.h"
#include "model/NoticeGroup.h"
#include "model/Player.h"
#include "model/Reward.h"
#include "protocol/ProtocolFields.h"

namespace {

constexpr int32_t kProtocolVersion = 2;

// The next n bytes (n within what is left) in a new buffer, after the count when one is given.
MISocketBuffer* copyOut(MISocketBuffer* buffer, int32_t n, const int32_t* count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    if (n > 0) buffer->readBytes(bytes.data(), n);
    auto* taken = new MISocketBuffer(n + 5);
    if (count != nullptr) taken->writeInt32(*count);
    if (n > 0) taken->writeBytes(bytes.data(), n);
    return taken;
}

}  // namespace

namespace ProtocolFields {

void writeClientHeader(MISocketBuffer* buffer)
{
    Profile* profile = Profile::sharedProfile();
    const int language = profile->getLanguage();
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

bool readRewards(MISocketBuffer* buffer, int32_t count, CCArray* rewards)
{
    // Never sized by the wire count: each record is read until one fails or the bytes end.
    for (int32_t i = 0; i < count; ++i) {
        Reward* reward = Reward::createFromBuffer(buffer);
        if (reward == nullptr) return false;
        rewards->addObject(reward);
        reward->release();
    }
    return true;
}

bool readRewardList(MISocketBuffer* buffer, CCArray* rewards)
{
    const int32_t count = buffer->readInt32();
    if (buffer->isOverrun()) return false;
    return readRewards(buffer, count, rewards);
}

int32_t readPropertyUpdate(MISocketBuffer* buffer)
{
    Player* player = Player::sharedPlayer();
    if (player != nullptr) return player->readPropertyUpdate(buffer);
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
    buffer->setLength(buffer->getReadPosition());
    buffer->readInt32();
}

MISocketBuffer* takeBytes(MISocketBuffer* buffer, int32_t n)
{
    if (n < 0 || n > buffer->getRemaining()) {
        markCutShort(buffer);
        return nullptr;
    }
    return copyOut(buffer, n, nullptr);
}

MISocketBuffer* takeList(MISocketBuffer* buffer, int32_t recordBytes)
{
    int32_t count = buffer->readInt32();
    if (buffer->isOverrun()) return nullptr;
    if (count < 0) count = 0;
    if (count > buffer->getRemaining() / recordBytes) {
        markCutShort(buffer);
        return nullptr;
    }
    return copyOut(buffer, count * recordBytes, &count);
}

void applyTaken(MISocketBuffer* taken, bool (Player::*reader)(MISocketBuffer*))
{
    if (taken == nullptr) return;
    if (Player* player = Player::sharedPlayer()) (player->*reader)(taken);
    taken->release();
}

void dropTaken(MISocketBuffer* taken)
{
    if (taken != nullptr) taken->release();
}

bool readsHeld(MIProtocol* protocol, bool readersOk)
{
    MISocketBuffer* buffer = protocol->getReceiveBuffer();
    if (buffer == nullptr || buffer->isOverrun()) return false;
    if (readersOk) return true;
    // A record the model refused (an unknown kind): what follows it cannot be read either.
    CCLog("protocol %d: reply holds a record that cannot be read", protocol->getCode());
    protocol->setResult(MIProtocol::kMalformedResult);
    protocol->setErrorCode(MIProtocol::kMalformedError);
    return false;
}

}  // namespace ProtocolFields
