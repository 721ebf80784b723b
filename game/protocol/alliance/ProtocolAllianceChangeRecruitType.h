#pragma once

#include "protocol/alliance/AllianceEditRequest.h"

// Sets the recruit type (0 open, 1 by application) and the requirement of open recruiting.
class ProtocolAllianceChangeRecruitType : public AllianceEditRequest
{
public:
    static constexpr int32_t kCode = 40310;

    // requirementOnly: the requirement input was edited, which always goes with type 0.
    ProtocolAllianceChangeRecruitType(Alliance* alliance, int32_t recruitType, int64_t requirement,
                                      bool requirementOnly)
        : AllianceEditRequest(kCode, alliance),
          m_recruitType(recruitType),
          m_requirement(requirement),
          m_requirementOnly(requirementOnly)
    {
    }

    void encode() override;
    void onSuccess() override;

    virtual bool isRequirementOnly() const { return m_requirementOnly; }
    virtual void setRequirementOnly(bool requirementOnly) { m_requirementOnly = requirementOnly; }

private:
    int32_t sentType() const { return m_requirementOnly ? 0 : m_recruitType; }

    int32_t m_recruitType;
    int64_t m_requirement;
    bool m_requirementOnly;
};
