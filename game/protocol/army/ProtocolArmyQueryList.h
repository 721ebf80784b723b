#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class CCNode;

// Lists the player's own armies (kind 0) or the armies marching against the player (kind 1).
class ProtocolArmyQueryList : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40651;

    explicit ProtocolArmyQueryList(int32_t listKind);
    ~ProtocolArmyQueryList() override;

    void encode() override;
    void onSuccess() override;

    virtual int32_t getListKind() const { return m_listKind; }
    // The tab that asked, to select when the reply comes; not retained.
    virtual CCNode* getTabNode() const { return m_tabNode; }
    virtual void setTabNode(CCNode* node) { m_tabNode = node; }
    virtual int32_t getOwnBadgeCount() const { return m_ownBadgeCount; }
    virtual int32_t getEnemyBadgeCount() const { return m_enemyBadgeCount; }
    // TroopArmy records in reply order; empty until a successful reply.
    virtual CCArray* getArmies() const { return m_armies; }

private:
    int32_t m_listKind;
    CCNode* m_tabNode = nullptr;
    int32_t m_ownBadgeCount = 0;
    int32_t m_enemyBadgeCount = 0;
    CCArray* m_armies;
};
