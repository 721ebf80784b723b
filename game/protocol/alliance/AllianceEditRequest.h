#pragma once

#include "framework/net/MIProtocolResponse.h"

class Alliance;

// A request that edits the alliance the screens show (retained); the success changes that very
// object, a failure leaves it as it was.
class AllianceEditRequest : public MIProtocolResponse
{
public:
    ~AllianceEditRequest() override;

protected:
    AllianceEditRequest(int32_t code, Alliance* alliance);
    Alliance* alliance() const { return m_alliance; }

private:
    Alliance* m_alliance;
};
