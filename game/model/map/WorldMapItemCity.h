#pragma once

#include "model/map/WorldMapItem.h"

class Player;

// A player's city on the map, with the end times of its protections (local ms).
class WorldMapItemCity : public WorldMapItem
{
public:
    WorldMapItemCity() : WorldMapItem(0) {}
    ~WorldMapItemCity() override;

    // Then the owner's summary, int64 remaining protection and int64 remaining scout
    // immunity in ms.
    bool readFromBuffer(MISocketBuffer* buffer) override;
    const char* getImageName() const override { return "map_item_city_0.png"; }
    const char* getOwnerName() const override;
    CCString* getTitle() const override;

    virtual Player* getOwner() const { return m_owner; }
    virtual void setOwner(Player* owner);
    virtual int64_t getProtectionEndTime() const { return m_protectionEndTime; }
    virtual int64_t getScoutImmunityEndTime() const { return m_scoutImmunityEndTime; }

    // Another player's city by its end time; the current player's own city by its running
    // boost (anti-attack 34, anti-scout 26).
    bool isProtected() const;
    bool isScoutImmune() const;

private:
    bool isGuarded(int64_t endTime, int32_t effectType) const;

    Player* m_owner = nullptr;
    int64_t m_protectionEndTime = 0;
    int64_t m_scoutImmunityEndTime = 0;
};
