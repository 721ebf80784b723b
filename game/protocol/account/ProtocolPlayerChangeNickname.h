#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCString;
class Player;

// Renames a player.
class ProtocolPlayerChangeNickname : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40009;

    // The player the rename popup was opened for, and the typed name.
    ProtocolPlayerChangeNickname(Player* player, CCString* nickname);
    ~ProtocolPlayerChangeNickname() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual Player* getPlayer() const { return m_player; }
    virtual CCString* getNickname() const { return m_nickname; }

private:
    Player* m_player;
    CCString* m_nickname;
};
