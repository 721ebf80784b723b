#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class CCArray;
class CCNode;

// Lists the allied troops staying in the player's city.
class ProtocolReinforcementQuery : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kReinforcementQuery;

    ProtocolReinforcementQuery();
    ~ProtocolReinforcementQuery() override;

    void onSuccess() override;

    // The tab button that asked; not retained, never sent.
    virtual CCNode* getSender() const { return m_sender; }
    virtual void setSender(CCNode* sender) { m_sender = sender; }
    // The units with troops in them, of every group in order.
    virtual CCArray* getUnits() const { return m_units; }

private:
    CCNode* m_sender = nullptr;
    CCArray* m_units;
};
