/*
 * Reads a piece of gear and, once complete, shares it with the current player's gear list.
 */
#include "model/push/NoticeGear.h"

#include "core/CCArray.h"
#include "data/gear/GearData.h"
#include "model/Player.h"

NoticeGear::~NoticeGear()
{
    if (m_gearData != nullptr) m_gearData->release();
}

bool NoticeGear::readFromBuffer(MISocketBuffer* buffer)
{
    auto* gear = new GearData();
    if (!gear->readFromBuffer(buffer)) {
        gear->release();
        return false;
    }
    if (m_gearData != nullptr) m_gearData->release();
    m_gearData = gear;
    // The array takes its own reference, so the gear outlives this notice.
    if (Player* player = Player::sharedPlayer()) player->getGears()->addObject(gear);
    return true;
}
