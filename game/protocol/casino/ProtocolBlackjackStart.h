#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

// Sits down at a casino table and deals a game (or resumes the unfinished one).
class ProtocolBlackjackStart : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40051;

    ProtocolBlackjackStart() { setCode(kCode); }

    void encode() override;
    // The chips left, the game (installed as the current one), int32 new-game flag.
    void onSuccess() override;
    // 20013: the chips held.
    void onFailure() override;

    virtual int32_t getTableIndex() const { return m_tableIndex; }
    virtual void setTableIndex(int32_t index) { m_tableIndex = index; }
    // False when the server resumed an unfinished game.
    virtual bool isNewGame() const { return m_newGame; }

private:
    int32_t m_tableIndex = -1;
    bool m_newGame = true;
};
