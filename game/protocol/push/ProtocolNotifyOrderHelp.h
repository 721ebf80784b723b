#pragma once

#include "framework/net/MIProtocolNotify.h"

class PendingOrder;
class Player;

// Push 51004: an ally helped one of the player's orders.
class ProtocolNotifyOrderHelp : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51004;

    explicit ProtocolNotifyOrderHelp(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
    ~ProtocolNotifyOrderHelp() override;

    // One pending order record, then the helping ally's summary. A known order takes the new
    // state in place; an unknown one joins the player's orders.
    void onSuccess() override;
    // The player's order as it now stands; null until the push was read.
    virtual PendingOrder* getOrder() const { return m_order; }
    virtual Player* getHelpingPlayer() const { return m_helpingPlayer; }

private:
    PendingOrder* m_order = nullptr;
    Player* m_helpingPlayer = nullptr;
};
