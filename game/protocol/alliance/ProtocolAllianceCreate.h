#pragma once

#include "framework/net/MIProtocolResponse.h"

class Alliance;
class CCString;

// Founds an alliance; the reply brings it with its members.
class ProtocolAllianceCreate : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40301;

    ProtocolAllianceCreate(CCString* name, int32_t portraitId);
    ~ProtocolAllianceCreate() override;

    void encode() override;
    void onSuccess() override;

    // The new alliance, owned by the message; null until a successful reply.
    virtual Alliance* getAlliance() const { return m_alliance; }

private:
    CCString* m_name;
    int32_t m_portraitId;
    Alliance* m_alliance = nullptr;
};
