#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "core/math/CCGeometry.h"

class CCString;
class MISocketBuffer;
class PendingOrderTroopMarch;
class Player;

// An army of the player or of the alliance war list. Location kinds: 0 marching (the march),
// 1 camp and 2 city garrison (the map item it stands on), 4 wonder garrison, 5 wonder defence.
class TroopArmy : public CCObject
{
public:
    TroopArmy() = default;
    ~TroopArmy() override;
    // A new army owned by the caller.
    static TroopArmy* create();

    virtual int32_t getOwnAmount() const { return m_ownAmount; }
    virtual int32_t getTotalAmount() const { return m_totalAmount; }
    virtual int32_t getLocationKind() const { return m_locationKind; }
    virtual void setLocationKind(int32_t kind) { m_locationKind = kind; }
    virtual CCObject* getLocation() const { return m_location; }
    // Retains the new location and releases the old one.
    virtual void setLocation(CCObject* location);
    virtual Player* getListOwner() const { return m_listOwner; }
    virtual bool isIncoming() const { return m_incoming; }
    virtual void setIncoming(bool incoming) { m_incoming = incoming; }

    // int32 own amount; int32 total amount; int32 location kind; kinds 1 and 2 a map item,
    // kind 0 a march. False at a cut record, a location of the wrong class or an unknown
    // order type.
    bool readFromBuffer(MISocketBuffer* buffer);
    bool readIncoming(MISocketBuffer* buffer) { return readFromBuffer(buffer); }
    // The army, then int32 flag and, when 1, the owner's summary.
    bool readWithOwner(MISocketBuffer* buffer);
    // int32 kind; a march's owner id (int64) and order id; a camp's or city's row and column.
    void writeLocation(MISocketBuffer* buffer) const;

    // Null for a kind without an icon.
    const char* getStatusImageName() const;
    // Autoreleased texts.
    CCString* getLocationText() const;
    CCString* getAmountText() const;
    PendingOrderTroopMarch* getMarch() const;
    Player* getOwner() const;
    // Where the march is, or (column, row) of the camp or city; (0, 0) for kinds without a place.
    CCPoint getPosition() const;
    bool isMarching() const;

private:
    int32_t m_ownAmount = 0;
    int32_t m_totalAmount = 0;
    int32_t m_locationKind = -1;
    CCObject* m_location = nullptr;
    Player* m_listOwner = nullptr;
    bool m_incoming = false;
};
