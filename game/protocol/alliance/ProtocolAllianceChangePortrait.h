/*
 * Keeps the portrait id from construction to the reply, because encode() sends it and onSuccess()
 * sets it on the alliance.
 */
#pragma once

#include "protocol/alliance/AllianceEditRequest.h"

// Changes the alliance portrait.
class ProtocolAllianceChangePortrait : public AllianceEditRequest
{
public:
    static constexpr int32_t kCode = 40309;

    ProtocolAllianceChangePortrait(Alliance* alliance, int32_t portraitId)
        : AllianceEditRequest(kCode, alliance), m_portraitId(portraitId)
    {
    }

    void encode() override;
    void onSuccess() override;

private:
    int32_t m_portraitId;
};
