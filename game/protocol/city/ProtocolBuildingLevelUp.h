#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class BuildingData;
class PendingOrder;

// Starts building or upgrading one of the player's buildings.
class ProtocolBuildingLevelUp : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kBuildingLevelUp;

    // A building the player holds, with its record: the level-up popup sends only such.
    explicit ProtocolBuildingLevelUp(BuildingData* building);
    ~ProtocolBuildingLevelUp() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual BuildingData* getBuildingData() const { return m_building; }
    // The order the reply started; null before it.
    virtual PendingOrder* getOrder() const { return m_order; }

private:
    BuildingData* m_building;
    PendingOrder* m_order = nullptr;
};
