#pragma once

#include "framework/net/MIProtocolResponse.h"

class Player;
class WorldMapItem;

// Refreshes the owner summary of a city or camp cell in place.
class ProtocolMapPlayerQuery : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40606;

    // Both retained.
    // A city or camp and the owner it holds.
    ProtocolMapPlayerQuery(WorldMapItem* item, Player* owner);
    ~ProtocolMapPlayerQuery() override;

    void encode() override;
    void onSuccess() override;

    virtual Player* getOwner() const { return m_owner; }
    virtual WorldMapItem* getItem() const { return m_item; }

private:
    WorldMapItem* m_item;
    Player* m_owner;
};
