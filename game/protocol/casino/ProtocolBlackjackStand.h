#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

class NoticeGroup;

// The player stands and the dealer plays the current casino game out; sent only while one is
// current.
class ProtocolBlackjackStand : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40053;

    ProtocolBlackjackStand();
    ~ProtocolBlackjackStand() override;

    // int64 game id.
    void encode() override;
    // The dealer's result, into the current game.
    void onSuccess() override;
    // 20019: the finished game and its notices, when the server sends them.
    void onFailure() override;

    virtual bool hasGame() const { return m_hasGame; }
    // Notices of a failed reply; empty otherwise.
    virtual NoticeGroup* getNoticeGroup() const { return m_notices; }

private:
    bool m_hasGame = false;
    NoticeGroup* m_notices;
};
