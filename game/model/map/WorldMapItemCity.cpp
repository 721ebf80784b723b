/*
 * Reads a city's owner and its two remaining times, and answers whether the city is shielded from
 * attacks or scouts. The times arrive as durations and become end times on the local clock, so
 * isGuarded can compare them with the current time at any later moment.
 */
#include "model/map/WorldMapItemCity.h"

#include "core/CCString.h"
#include "data/EffectData.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

WorldMapItemCity::~WorldMapItemCity()
{
    if (m_owner != nullptr) m_owner->release();
}

void WorldMapItemCity::setOwner(Player* owner)
{
    assignRetained(m_owner, owner);
}

bool WorldMapItemCity::readFromBuffer(MISocketBuffer* buffer)
{
    if (!WorldMapItem::readFromBuffer(buffer)) return false;
    Player* owner = Player::createSummary(buffer);
    if (owner == nullptr) return false;
    setOwner(owner);
    owner->release();
    const int64_t protection = buffer->readInt64();
    const int64_t scoutImmunity = buffer->readInt64();
    // Checked before either end time is set, so a record cut here leaves both old values in place.
    if (!ModelRead::intact(buffer)) return false;
    m_protectionEndTime = ModelRead::endTimeAfter(protection);
    m_scoutImmunityEndTime = ModelRead::endTimeAfter(scoutImmunity);
    return true;
}

const char* WorldMapItemCity::getOwnerName() const
{
    return nameOf(m_owner);
}

CCString* WorldMapItemCity::getTitle() const
{
    return safeFormatString("%s", getOwnerName());
}

bool WorldMapItemCity::isGuarded(int64_t endTime, int32_t effectType) const
{
    const int64_t now = currentTimeMillis();
    Player* current = Player::sharedPlayer();
    if (m_owner->getPlayerId() == current->getPlayerId()) {
        EffectData* boost = current->getBoost(effectType);
        // The endTime argument plays no part for the own city: without a boost it counts as
        // unguarded.
        return boost != nullptr && now < boost->getEndTime();
    }
    // The end itself is outside: an endTime of 5000 guards at 4999 but not at 5000.
    return now < endTime;
}

bool WorldMapItemCity::isProtected() const
{
    return isGuarded(m_protectionEndTime, 34);
}

bool WorldMapItemCity::isScoutImmune() const
{
    return isGuarded(m_scoutImmunityEndTime, 26);
}
