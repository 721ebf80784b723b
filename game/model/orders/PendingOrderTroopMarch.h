#pragma once

#include "core/math/CCGeometry.h"
#include "model/orders/PendingOrder.h"

class Troop;

// An army marching on the world map: it waits (rally), moves out, stays at the target and
// returns; cells are (x column, y row).
class PendingOrderTroopMarch : public PendingOrder
{
public:
    // The troop id of a march that carries no troops.
    static constexpr int32_t kNoTroop = 0;

    PendingOrderTroopMarch() : PendingOrder(3) {}
    ~PendingOrderTroopMarch() override;

    virtual Player* getOwner() const { return m_owner; }
    virtual void setOwner(Player* owner);
    virtual int32_t getSourceX() const { return m_sourceX; }
    virtual void setSourceX(int32_t x) { m_sourceX = x; }
    virtual int32_t getSourceY() const { return m_sourceY; }
    virtual void setSourceY(int32_t y) { m_sourceY = y; }
    // Target (-1, -1) stands for the wonder.
    virtual int32_t getTargetX() const { return m_targetX; }
    virtual void setTargetX(int32_t x) { m_targetX = x; }
    virtual int32_t getTargetY() const { return m_targetY; }
    virtual void setTargetY(int32_t y) { m_targetY = y; }
    virtual Troop* getTroop() const { return m_troop; }
    virtual void setTroop(Troop* troop);
    virtual int32_t getMarchKind() const { return m_marchKind; }
    virtual int64_t getRallyDuration() const { return m_rallyDuration; }
    virtual int64_t getMoveDuration() const { return m_moveDuration; }
    virtual int64_t getStayDuration() const { return m_stayDuration; }
    virtual int64_t getReturnDuration() const { return m_returnDuration; }
    virtual int32_t getStage() const { return m_stage; }
    virtual void setStage(int32_t stage) { m_stage = stage; }
    virtual int64_t getLoad() const { return m_load; }
    virtual int32_t getLastPhase() const { return m_lastPhase; }
    virtual void setLastPhase(int32_t phase) { m_lastPhase = phase; }
    virtual int32_t getShownPhase() const { return m_shownPhase; }
    virtual void setShownPhase(int32_t phase) { m_shownPhase = phase; }
    virtual int32_t getRoutePhase() const { return m_routePhase; }
    virtual void setRoutePhase(int32_t phase) { m_routePhase = phase; }

    // 0 rally, 1 moving out, 2 arrived and waiting for the server (while the stage is below 2),
    // 3 staying, 4 returning, 5 finished.
    int32_t getPhase() const;

    // Milliseconds of each leg by the phase: a leg not begun has its whole time remaining, a leg
    // past has its whole time elapsed.
    int64_t getRallyRemainingTime() const;
    int64_t getMoveElapsedTime() const;
    int64_t getMoveRemainingTime() const;
    int64_t getStayElapsedTime() const;
    int64_t getStayRemainingTime() const;
    int64_t getReturnElapsedTime() const;
    // 0 once the march has finished.
    int64_t getReturnRemainingTime() const;

    // The cell the march is at (x column, y row), fractional while it moves.
    CCPoint getCurrentPosition() const;
    // Heading in degrees: towards the target until it arrives, then towards home.
    float getDirectionAngle(float scaleX) const;
    // The troop's animation, or the troop table's scout animation for a march without troop.
    CCString* getTroopIconName() const;

    CCString* getName() const override;
    CCString* getRemainingTimeText() const override;
    // The text of the march kind; empty for a kind outside the table.
    CCString* getCompleteText() const override;
    // Whether the march is moving (phase 1 or 4).
    bool cannotAskForHelp() const override;

protected:
    // int32 kind; source row and column; target row and column; int64 rally, move, stay and
    // return durations; int32 stage; int64 load; int32 troop id; the owner's summary.
    bool readDetails(MISocketBuffer* buffer) override;
    // int32 kind; the owner's summary; the returning troops (int32 count, troop records); the
    // notices (int32 count, notices). The troops go to the owner's summary, or to the current
    // player when the owner is that player, once the record has been read whole.
    bool readCompletedDetails(MISocketBuffer* buffer) override;
    void copyDetails(const PendingOrder* order) override;

private:
    // The owner's city; the source for a march without owner.
    CCPoint getHome() const;

    Player* m_owner = nullptr;
    int32_t m_sourceX = -1;
    int32_t m_sourceY = -1;
    int32_t m_targetX = -1;
    int32_t m_targetY = -1;
    Troop* m_troop = nullptr;
    int32_t m_marchKind = -1;
    int64_t m_rallyDuration = 0;
    int64_t m_moveDuration = 0;
    int64_t m_stayDuration = 0;
    int64_t m_returnDuration = 0;
    int32_t m_stage = 0;
    int64_t m_load = 0;
    int32_t m_lastPhase = -1;
    int32_t m_shownPhase = -1;
    int32_t m_routePhase = -1;
};
