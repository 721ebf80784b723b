#pragma once

#include "framework/net/MIProtocolResponse.h"

class Alliance;
class Player;

// Accepts (decision 1) or refuses (0) an applicant.
class ProtocolAllianceAcceptMember : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40305;

    // The alliance popup's alliance and an applicant of its list.
    ProtocolAllianceAcceptMember(Alliance* alliance, Player* applicant, int32_t decision);
    ~ProtocolAllianceAcceptMember() override;

    void encode() override;
    void onSuccess() override;

    virtual Player* getApplicant() const { return m_applicant; }

private:
    Alliance* m_alliance;
    Player* m_applicant;
    int32_t m_decision;
};
