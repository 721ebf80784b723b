/*
 * Reads a boost into a fresh object and passes it to the current player only when the read
 * succeeded.
 */
#include "model/push/NoticeEffectData.h"

#include "data/EffectData.h"
#include "model/Player.h"

NoticeEffectData::~NoticeEffectData()
{
    if (m_effectData != nullptr) m_effectData->release();
}

bool NoticeEffectData::readFromBuffer(MISocketBuffer* buffer)
{
    auto* effect = new EffectData();
    if (!effect->readFromBuffer(buffer)) {
        effect->release();
        return false;
    }
    // A second read would otherwise leak the first effect.
    if (m_effectData != nullptr) m_effectData->release();
    m_effectData = effect;
    if (Player* player = Player::sharedPlayer()) player->addBoost(effect);
    return true;
}
