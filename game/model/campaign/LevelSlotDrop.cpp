/*
 * Pairs a drop type with one retained data object and hands that object out under its real class.
 * The type is not consulted by the typed getters; the cast alone decides, so a caller can test the
 * result for null instead of checking the type first.
 */
#include "model/campaign/LevelSlotDrop.h"

#include "data/campaign/CurseData.h"
#include "data/campaign/FlagData.h"
#include "data/items/ScrollData.h"
#include "model/ModelRead.h"
#include "model/rewards/Reward.h"

LevelSlotDrop::LevelSlotDrop(int32_t type, CCObject* data) : m_type(type)
{
    assignRetained(m_data, data);
}

LevelSlotDrop::~LevelSlotDrop()
{
    if (m_data != nullptr) m_data->release();
}

LevelSlotDrop* LevelSlotDrop::create(int32_t type, CCObject* data)
{
    return new LevelSlotDrop(type, data);
}

ScrollData* LevelSlotDrop::getScrollData() const
{
    return dynamic_cast<ScrollData*>(m_data);
}

Reward* LevelSlotDrop::getReward() const
{
    return dynamic_cast<Reward*>(m_data);
}

FlagData* LevelSlotDrop::getFlagData() const
{
    return dynamic_cast<FlagData*>(m_data);
}

CurseData* LevelSlotDrop::getCurseData() const
{
    return dynamic_cast<CurseData*>(m_data);
}
