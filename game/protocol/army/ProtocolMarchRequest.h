#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class CCObject;
class MISocketBuffer;
class PendingOrder;
class Player;
class TroopData;

// Base of the requests that send an army out. They share one reply: the player's troop counts,
// one property update and the new march, which joins the player's pending orders. Error 20009
// names the troop that fell short and carries its new counts when the player holds it.
class ProtocolMarchRequest : public MIProtocolResponse
{
public:
    ~ProtocolMarchRequest() override;

    void onSuccess() override;
    void onFailure() override;

    // The new march, owned by the message; null until a successful reply.
    virtual PendingOrder* getMarch() const { return m_march; }
    // The troop that fell short after error 20009; null when the player holds none of it.
    virtual TroopData* getLackingTroop() const { return m_lackingTroop; }

    // Keeps a new march (taking its reference) in the slot and adds it to the player's pending
    // orders.
    static void keepMarch(Player* player, PendingOrder* march, PendingOrder*& slot);

protected:
    // The target (a map cell or a player, may be null) and the troop choices are retained.
    ProtocolMarchRequest(int32_t code, CCObject* target, CCArray* troops);

    CCObject* getTargetObject() const { return m_target; }
    CCArray* getTroops() const { return m_troops; }
    // Row and column of the target cell, -1 and -1 without one.
    void writeTargetCell(MISocketBuffer* buffer) const;
    // The code, the target cell and the troop list.
    void encodeCellAndTroops();
    // Whether the march was read and added; the attack requests then do their own part.
    bool readMarchReply();
    void readLackingTroop();
    // Attacking a player ends the attacker's own protection (boost effect 34), expired or not.
    static void endOwnProtection();

private:
    CCObject* m_target;
    CCArray* m_troops;
    PendingOrder* m_march = nullptr;
    TroopData* m_lackingTroop = nullptr;
};
