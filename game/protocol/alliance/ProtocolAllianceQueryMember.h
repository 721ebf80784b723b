#pragma once

#include "framework/net/MIProtocolResponse.h"

class Alliance;
class CCArray;
class CCNode;

// Reads the player's own alliance, or the alliances to join while the player has none.
class ProtocolAllianceQueryMember : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40304;

    // The alliance to refill (null when none is held yet); refresh 1 when an open alliance
    // screen asks, 0 when the heads-up display or a quest does.
    ProtocolAllianceQueryMember(Alliance* alliance, int32_t refresh);
    ~ProtocolAllianceQueryMember() override;

    void onSuccess() override;

    // The tab button that asked; not retained, never sent.
    virtual CCNode* getTabNode() const { return m_tabNode; }
    virtual void setTabNode(CCNode* node) { m_tabNode = node; }
    virtual int32_t isRefresh() const { return m_refresh; }
    // The player's alliance after a reply for a member; the one passed in, or a new one.
    virtual Alliance* getAlliance() const { return m_alliance; }
    // The alliances to join after a reply for a player without one.
    virtual CCArray* getAlliances() const { return m_alliances; }

private:
    CCNode* m_tabNode = nullptr;
    int32_t m_refresh;
    Alliance* m_alliance;
    CCArray* m_alliances;
};
