#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

// Replaces the player's last card of the current casino game, paid with a cheating card; sent
// only while one is current with its cards dealt.
class ProtocolBlackjackCheat : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40055;

    ProtocolBlackjackCheat() { setCode(kCode); }

    // int64 game id, int32 index of the player's last card.
    void encode() override;
    // The cheating cards left, then the card that replaces the last one.
    void onSuccess() override;
    // 20019: the finished game and the cheating cards held; 20013: the cheating cards held.
    void onFailure() override;

    virtual bool hasGame() const { return m_hasGame; }

private:
    bool m_hasGame = false;
};
