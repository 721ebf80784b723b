/*
 * Reads an army from a message and answers where it is, whose it is and how to show it. The
 * location kind decides which object m_location holds: a march for 0, a map item for 1 and 2,
 * nothing after a read of another kind. Kind and location can also be set separately, so the
 * methods here cast the location dynamically and fall back to null, -1, an empty text or (0, 0)
 * when the two disagree. March details go through getMarch, which the icon, text, owner and
 * position methods share.
 */
#include "model/army/TroopArmy.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/map/WorldMapItemCity.h"
#include "model/orders/PendingOrderTroopMarch.h"

namespace {

// Status icons of the march kinds; kind 3 has none.
const char* const kMarchIcons[] = {
    "bg_army_status_harvest.png",         "bg_army_status_attack_lair.png",
    "bg_army_status_attack_city.png",     nullptr,
    "bg_army_status_scout.png",           "bg_army_status_go_camp.png",
    "bg_army_status_return.png",          "bg_army_status_go_join_army.png",
    "bg_army_status_garrison.png",        "bg_army_status_attack_wonder.png",
    "bg_army_status_garrison_wonder.png", "bg_army_status_scout.png",
    "bg_army_status_attack_camp.png",
};

}  // namespace

TroopArmy::~TroopArmy()
{
    if (m_location != nullptr) m_location->release();
    if (m_listOwner != nullptr) m_listOwner->release();
}

TroopArmy* TroopArmy::create()
{
    return new TroopArmy();
}

void TroopArmy::setLocation(CCObject* location)
{
    assignRetained(m_location, location);
}

// The amounts and the kind are stored before the first check, so after false they may be new while
// m_location is still the old one. A place or order of an unfitting class still gives true, with a
// null location, because its bytes were consumed and the next record can be read.
bool TroopArmy::readFromBuffer(MISocketBuffer* buffer)
{
    m_ownAmount = buffer->readInt32();
    m_totalAmount = buffer->readInt32();
    m_locationKind = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    CCObject* location = nullptr;
    if (m_locationKind == 1 || m_locationKind == 2) {
        WorldMapItem* item = WorldMapItem::createFromBuffer(buffer);
        if (item == nullptr) return false;
        location = item;
        // A place of another class than the kind's is read past and not kept: the getters would
        // misread it.
        const bool fits = m_locationKind == 1 ? dynamic_cast<WorldMapItemCamp*>(item) != nullptr
                                              : dynamic_cast<WorldMapItemCity*>(item) != nullptr;
        if (!fits) {
            item->release();
            location = nullptr;
        }
    } else if (m_locationKind == 0) {
        PendingOrder* order = PendingOrder::createFromBuffer(buffer);
        if (order == nullptr) return false;
        location = order;
        if (dynamic_cast<PendingOrderTroopMarch*>(order) == nullptr) {
            order->release();
            location = nullptr;
        }
    }
    // Also runs with null, so an army that is read again drops the location of its earlier record.
    setLocation(location);
    // The army holds its own reference by now; this gives back the one that came with creating the
    // item or order.
    if (location != nullptr) location->release();
    return true;
}

bool TroopArmy::readWithOwner(MISocketBuffer* buffer)
{
    if (!readFromBuffer(buffer)) return false;
    // Cleared before the flag is read, so a record without an owner, or one cut off here, can't
    // keep the owner of an earlier read.
    assignRetained(m_listOwner, static_cast<Player*>(nullptr));
    const bool hasOwner = ModelRead::boolean(buffer);
    if (!ModelRead::intact(buffer)) return false;
    if (!hasOwner) return true;
    Player* owner = Player::createSummary(buffer);
    if (owner == nullptr) return false;
    assignRetained(m_listOwner, owner);
    owner->release();
    return true;
}

// The fields after the kind are written even when the object is missing, with -1 in their place,
// so the message length depends on the kind alone. Kinds other than 0, 1 and 2 send just the kind.
void TroopArmy::writeLocation(MISocketBuffer* buffer) const
{
    buffer->writeInt32(m_locationKind);
    if (m_locationKind == 0) {
        PendingOrderTroopMarch* march = getMarch();
        Player* owner = march != nullptr ? march->getOwner() : nullptr;
        buffer->writeInt64(owner != nullptr ? owner->getPlayerId() : -1);
        buffer->writeInt32(march != nullptr ? march->getOrderId() : -1);
    } else if (m_locationKind == 1 || m_locationKind == 2) {
        auto* item = dynamic_cast<WorldMapItem*>(m_location);
        // Row goes first here, while the texts and getPosition put the column first as X.
        buffer->writeInt32(item != nullptr ? item->getRow() : -1);
        buffer->writeInt32(item != nullptr ? item->getColumn() : -1);
    }
}

const char* TroopArmy::getStatusImageName() const
{
    switch (m_locationKind) {
        case 0: {
            PendingOrderTroopMarch* march = getMarch();
            // A missing march becomes -1 and fails the range check below. The table has 13
            // entries, so kind 12 still gives an icon and 13 gives null.
            const int32_t kind = march != nullptr ? march->getMarchKind() : -1;
            const int32_t kinds = static_cast<int32_t>(sizeof(kMarchIcons) / sizeof(kMarchIcons[0]));
            return kind >= 0 && kind < kinds ? kMarchIcons[kind] : nullptr;
        }
        case 1:
            return "bg_army_status_camp.png";
        case 2:
            return "bg_army_status_garrison.png";
        case 4:
            return "bg_army_status_garrison_wonder.png";
        case 5:
            return "bg_army_status_defend_wonder.png";
        default:
            return nullptr;
    }
}

// A march supplies its own title. A camp at column 12, row 7 ends in "(X:12,Y:7)". A missing march
// or map item breaks out of the switch to the empty text at the end.
CCString* TroopArmy::getLocationText() const
{
    auto* item = dynamic_cast<WorldMapItem*>(m_location);
    switch (m_locationKind) {
        case 0:
            if (PendingOrderTroopMarch* march = getMarch()) return march->getTitle();
            break;
        case 1:
            if (item == nullptr) break;
            return safeFormatString("%s(X:%d,Y:%d)", getString("occupy_coord"), item->getColumn(),
                                    item->getRow());
        case 2:
            if (item == nullptr) break;
            return safeFormatString("%s%s", getString("occupy_coord"), item->getOwnerName());
        case 4:
            return safeFormatString("%s", getString("conquest_wonder"));
        case 5:
            return safeFormatString("%s", getString("defender_wonder"));
        default:
            break;
    }
    return safeFormatString("");
}

CCString* TroopArmy::getAmountText() const
{
    if (m_locationKind == 5) return safeFormatString("");
    PendingOrderTroopMarch* march = getMarch();
    // March kind 1 shows the total alone, even when the player has troops in it. With 30 own
    // troops of 100, other armies show both numbers; with 0 own troops the first part is left out.
    const bool lairAttack = march != nullptr && march->getMarchKind() == 1;
    if (m_ownAmount != 0 && !lairAttack) {
        return safeFormatString("%s:%d %s:%d", getString("self"), m_ownAmount, getString("total_amount"),
                                m_totalAmount);
    }
    return safeFormatString("%s:%d", getString("total_amount"), m_totalAmount);
}

// Null for every kind but 0, even if m_location still holds a march, so callers can use the result
// as their test for a marching army.
PendingOrderTroopMarch* TroopArmy::getMarch() const
{
    return m_locationKind == 0 ? dynamic_cast<PendingOrderTroopMarch*>(m_location) : nullptr;
}

// Taken from the location, not from m_listOwner, which readWithOwner fills and getListOwner
// returns. The caller gets no reference of its own.
Player* TroopArmy::getOwner() const
{
    if (PendingOrderTroopMarch* march = getMarch()) return march->getOwner();
    if (m_locationKind == 1) {
        if (auto* camp = dynamic_cast<WorldMapItemCamp*>(m_location)) return camp->getOwner();
    }
    if (m_locationKind == 2) {
        if (auto* city = dynamic_cast<WorldMapItemCity*>(m_location)) return city->getOwner();
    }
    return nullptr;
}

CCPoint TroopArmy::getPosition() const
{
    if (PendingOrderTroopMarch* march = getMarch()) return march->getCurrentPosition();
    if (m_locationKind == 1 || m_locationKind == 2) {
        if (auto* item = dynamic_cast<WorldMapItem*>(m_location))
            return CCPoint(static_cast<float>(item->getColumn()), static_cast<float>(item->getRow()));
    }
    return CCPoint(0, 0);
}

// Location kind 0 alone is not enough: the march must also be in phase 1 or 4.
bool TroopArmy::isMarching() const
{
    PendingOrderTroopMarch* march = getMarch();
    if (march == nullptr) return false;
    const int32_t phase = march->getPhase();
    return phase == 1 || phase == 4;
}
