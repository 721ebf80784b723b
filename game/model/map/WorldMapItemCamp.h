#pragma once

#include "model/map/WorldMapItem.h"

class Player;

// An army camp; the camp value is kept as sent.
class WorldMapItemCamp : public WorldMapItem
{
public:
    WorldMapItemCamp() : WorldMapItem(3) {}
    ~WorldMapItemCamp() override;

    // Then the owner's summary, int32 camp value.
    bool readFromBuffer(MISocketBuffer* buffer) override;
    // The own camp's image when the owner is the current player.
    const char* getImageName() const override;
    CCString* getTitle() const override;

    virtual Player* getOwner() const { return m_owner; }
    virtual int32_t getCampValue() const { return m_campValue; }

private:
    Player* m_owner = nullptr;
    int32_t m_campValue = 0;
};
