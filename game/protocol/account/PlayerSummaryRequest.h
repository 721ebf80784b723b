#pragma once

#include "framework/net/MIProtocolResponse.h"

class Player;

// A request about another player, named on the wire by the int64 id of the summary it was
// built with (retained).
class PlayerSummaryRequest : public MIProtocolResponse
{
public:
    ~PlayerSummaryRequest() override;

    void encode() override;

protected:
    PlayerSummaryRequest(int32_t code, Player* player);
    Player* player() const { return m_player; }

private:
    Player* m_player;
};
