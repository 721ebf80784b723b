#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class Wonder;

// Lists the armies marching on the wonder.
class ProtocolBuildingQueryWonderEnemies : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40518;

    // The wonder shown; its enemy count follows the reply.
    explicit ProtocolBuildingQueryWonderEnemies(Wonder* wonder);
    ~ProtocolBuildingQueryWonderEnemies() override;

    void onSuccess() override;

    // TroopArmies.
    virtual CCArray* getArmies() const { return m_armies; }
    virtual Wonder* getWonder() const { return m_wonder; }

private:
    CCArray* m_armies;
    Wonder* m_wonder;
};
