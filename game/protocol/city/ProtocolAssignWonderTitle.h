#pragma once

#include "framework/net/MIProtocolResponse.h"

class Player;
class WonderTitleData;

// The wonder's holder grants a title to a player.
class ProtocolAssignWonderTitle : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40520;

    // The receiver is a player summary.
    ProtocolAssignWonderTitle(WonderTitleData* title, Player* receiver);
    ~ProtocolAssignWonderTitle() override;

    void encode() override;
    void onSuccess() override;

    virtual WonderTitleData* getTitleData() const { return m_title; }
    virtual Player* getPlayer() const { return m_receiver; }

private:
    WonderTitleData* m_title;
    Player* m_receiver;
};
