#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

// Continues playing at the casino table after a game's result.
class ProtocolBlackjackResume : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40054;

    ProtocolBlackjackResume() { setCode(kCode); }

    // int32 flag and the new game when 1; then the chips left.
    void onSuccess() override;
    // 20013: the chips held.
    void onFailure() override;

    virtual bool hasGame() const { return m_hasGame; }

private:
    bool m_hasGame = false;
};
