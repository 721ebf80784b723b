/*
 * Reads a camp's owner and value after the common cell fields, and takes image and title from the
 * owner. Both need that owner, so they may be called only after a successful read.
 */
#include "model/map/WorldMapItemCamp.h"

#include "core/CCString.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

WorldMapItemCamp::~WorldMapItemCamp()
{
    if (m_owner != nullptr) m_owner->release();
}

bool WorldMapItemCamp::readFromBuffer(MISocketBuffer* buffer)
{
    if (!WorldMapItem::readFromBuffer(buffer)) return false;
    Player* owner = Player::createSummary(buffer);
    if (owner == nullptr) return false;
    assignRetained(m_owner, owner);
    // The member holds its own reference by now; keeping this one as well would leak the player.
    owner->release();
    m_campValue = buffer->readInt32();
    return ModelRead::intact(buffer);
}

const char* WorldMapItemCamp::getImageName() const
{
    Player* current = Player::sharedPlayer();
    const bool own = m_owner->getPlayerId() == current->getPlayerId();
    return own ? "map_item_self_camp_0.png" : "map_item_other_camp_0.png";
}

CCString* WorldMapItemCamp::getTitle() const
{
    return safeFormatString("%s", nameOf(m_owner));
}
