#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class CCArray;

// Lists the heroes that the player holds, by the players they belong to.
class ProtocolPrisonerQuery : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kPrisonerQuery;

    ProtocolPrisonerQuery();
    ~ProtocolPrisonerQuery() override;

    void onSuccess() override;

    // Summaries of the players whose heroes are held; empty after a failure.
    virtual CCArray* getPrisoners() const { return m_prisoners; }

private:
    CCArray* m_prisoners;
};
