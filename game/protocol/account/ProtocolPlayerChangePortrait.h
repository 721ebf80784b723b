#pragma once

#include "framework/net/MIProtocolResponse.h"

// Changes the player's portrait (the hero takes it as its id).
class ProtocolPlayerChangePortrait : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40010;

    explicit ProtocolPlayerChangePortrait(int32_t portraitId);

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual int32_t getPortraitId() const { return m_portraitId; }

private:
    int32_t m_portraitId;
};
