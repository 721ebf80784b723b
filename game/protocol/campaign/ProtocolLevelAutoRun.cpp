/*
 * Sends a level id and takes in the outcome of a fight the server ran. On success the clear count,
 * experience, notices and loot wait in locals until the reply has been read to its end, and then
 * go to the level's progress, the members and the shared fight. On failure the error code decides
 * which amounts are read before the hero block.
 */
#include "protocol/campaign/ProtocolLevelAutoRun.h"

#include "core/CCArray.h"
#include "data/campaign/Level.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelData.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"
#include "protocol/campaign/ProtocolLevelAttack.h"

namespace {
constexpr int32_t kLevelFight = 0;
// No item to run the fight with.
constexpr int32_t kErrorNoItem = 20010;
}  // namespace

ProtocolLevelAutoRun::ProtocolLevelAutoRun(LevelData* levelData, int32_t /*unused*/)
    : ProtocolFightRequest(kCode), m_levelData(levelData)
{
    // The pointer must not be null; the reference lasts as long as the request, so the reply can
    // still store into the progress.
    m_levelData->retain();
}

ProtocolLevelAutoRun::~ProtocolLevelAutoRun()
{
    m_levelData->release();
    if (m_noticeGroup != nullptr) m_noticeGroup->release();
}

void ProtocolLevelAutoRun::encode()
{
    ProtocolFightRequest::encode();
    getSendBuffer()->writeInt32(ProtocolLevelAttack::levelIdOf(m_levelData));
}

void ProtocolLevelAutoRun::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    const bool counted = player->readItemCount(buffer);
    const int32_t clearCount = buffer->readInt32();
    // The clear count is read even after a failed item count but goes unused then: updated turns
    // false, and ok with it.
    const bool updated = counted && ModelRead::intact(buffer) && player->readPropertyUpdate(buffer) >= 0;
    const int64_t exp = buffer->readInt64();
    NoticeGroup* notices =
        updated && ModelRead::intact(buffer) ? ProtocolFields::readNotices(buffer) : nullptr;
    CCArray* loot = CCArray::create();
    const bool ok =
        notices != nullptr && ProtocolRead::rewards(buffer, loot) && readHeroProgress(buffer, true);
    if (ProtocolFields::readsHeld(this, ok)) {
        m_levelData->setChallengeCount(clearCount);
        setExpGained(exp);
        assignRetained(m_noticeGroup, notices);
        // The loot is installed only at this point, so a reply that was not accepted leaves the
        // earlier fight current.
        installServerFight(m_levelData->getLevel(), kLevelFight, loot);
    }
    if (notices != nullptr) notices->release();
}

void ProtocolLevelAutoRun::onFailure()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    const int32_t error = getErrorCode();
    if (error != ProtocolFields::kErrorNotEnough && error != ProtocolFields::kErrorTimeMismatch &&
        error != kErrorNoItem)
        return;
    // Each of these carries the hero block after its amounts; the old level and skill points
    // stay unset.
    bool ok = true;
    // Not enough carries a property update, no item carries an item count, and a time mismatch
    // carries both, the property update first.
    if (error != kErrorNoItem) ok = player->readPropertyUpdate(buffer) >= 0;
    if (ok && error != ProtocolFields::kErrorNotEnough) ok = player->readItemCount(buffer);
    ok = ok && readHeroProgress(buffer, false);
    if (ProtocolFields::readsHeld(this, ok) && error == ProtocolFields::kErrorTimeMismatch) {
        ProtocolLevelAttack::useUpClears(m_levelData);
    }
}
