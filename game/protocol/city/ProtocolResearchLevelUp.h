#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class ResearchData;
class PendingOrder;

// Starts advancing one of the player's researches by a level.
class ProtocolResearchLevelUp : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kResearchLevelUp;

    // A research the player holds, with its record: the level-up popup sends only such.
    explicit ProtocolResearchLevelUp(ResearchData* research);
    ~ProtocolResearchLevelUp() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual ResearchData* getResearchData() const { return m_research; }
    // The order the reply started; null before it.
    virtual PendingOrder* getOrder() const { return m_order; }

private:
    ResearchData* m_research;
    PendingOrder* m_order = nullptr;
};
