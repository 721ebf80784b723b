#pragma once

#include "protocol/army/ProtocolArmyRequest.h"

class CCArray;

// Lists the troop groups inside one army: the player's own and other players' reinforcements.
class ProtocolArmyQueryDetail : public ProtocolArmyRequest
{
public:
    static constexpr int32_t kCode = 40652;

    explicit ProtocolArmyQueryDetail(TroopArmy* army);
    ~ProtocolArmyQueryDetail() override;

    void onSuccess() override;

    // TroopMarchUnit records in reply order; empty until a successful reply.
    virtual CCArray* getOwnTroops() const { return m_ownTroops; }
    virtual CCArray* getReinforcements() const { return m_reinforcements; }

private:
    CCArray* m_ownTroops;
    CCArray* m_reinforcements;
};
