#pragma once

#include "protocol/army/ProtocolArmyRequest.h"

class CCArray;

// Reads the rally queue of an army that rallies.
class ProtocolArmyQueryRallyStatus : public ProtocolArmyRequest
{
public:
    static constexpr int32_t kCode = 40654;

    explicit ProtocolArmyQueryRallyStatus(TroopArmy* army);
    ~ProtocolArmyQueryRallyStatus() override;

    void onSuccess() override;

    virtual int32_t getRallySize() const { return m_rallySize; }
    virtual int32_t getRallySizeMax() const { return m_rallySizeMax; }
    // TroopArmySlot records in reply order; empty until a successful reply.
    virtual CCArray* getSlots() const { return m_slots; }

private:
    int32_t m_rallySize = 0;
    int32_t m_rallySizeMax = 0;
    CCArray* m_slots;
};
