/*
 * Asks by reward type and id for levels and builds a CampaignData from the list in the reply. The
 * property update at the front is only captured at first; the levels are read and trimmed, and the
 * update is applied last. An overrun list therefore ends the work early, with neither the result
 * set nor the update applied.
 */
#include "protocol/campaign/ProtocolQueryObtain.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/campaign/CampaignCache.h"
#include "framework/net/MISocketBuffer.h"
#include "model/campaign/CampaignData.h"
#include "model/campaign/LevelData.h"
#include "protocol/DeferredRead.h"
#include "protocol/ProtocolRead.h"
#include "protocol/campaign/ObtainLevelTrim.h"

namespace {
// A level id and its record.
constexpr int32_t kLevelBytes = 4 + 12;
}  // namespace

ProtocolQueryObtain::ProtocolQueryObtain(int32_t rewardType, int32_t obtainId)
    : m_rewardType(rewardType), m_obtainId(obtainId)
{
    setCode(kCode);
}

ProtocolQueryObtain::~ProtocolQueryObtain()
{
    if (m_campaignData != nullptr) m_campaignData->release();
}

void ProtocolQueryObtain::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(m_rewardType);
    buffer->writeInt32(m_obtainId);
}

void ProtocolQueryObtain::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    DeferredRead update;
    update.capture(buffer, DeferredRead::kPropertyUpdate);
    auto* levels = new CCArray();
    ProtocolRead::each(buffer, levels, kLevelBytes, [this](MISocketBuffer* b, CCArray* into) {
        const int32_t levelId = b->readInt32();
        Level* level = CampaignCache::sharedCampaignCache()->findLevel(levelId);
        // A record is made even for an unknown level, so that its bytes are consumed and the next
        // entry starts in the right place.
        LevelData* data = LevelData::create(level);
        const bool whole = data->readFromBuffer(b);
        if (whole && level != nullptr) into->addObject(data);
        if (whole && level == nullptr)
            CCLog("message %d: level %d is unknown; it is skipped", getCode(), levelId);
        data->release();
        return whole;
    });
    if (buffer->isOverrun()) {
        levels->release();
        return;
    }
    // With nine levels of which one has count 0, that one goes and eight stay.
    ObtainLevelTrim::trim<LevelData>(levels);
    CampaignData* campaign = CampaignData::create();
    campaign->setObtainKind(m_rewardType);
    campaign->setObtainId(m_obtainId);
    campaign->getLevels()->addObjectsFromArray(levels);
    levels->release();
    // The reference from create passes to the member and is released in the destructor.
    m_campaignData = campaign;
    update.apply();
}
