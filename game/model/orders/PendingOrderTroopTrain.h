#pragma once

#include "model/orders/PendingOrder.h"

class Troop;

// Order: troops or traps being trained; the number is how many.
class PendingOrderTroopTrain : public PendingOrder
{
public:
    PendingOrderTroopTrain() : PendingOrder(2) {}

    // Null when the server named an id the table does not hold.
    virtual Troop* getSubject() const;
    virtual int32_t getNumber() const { return getSubjectNumber(); }

    // "%s %s" of the amount and the troop's name.
    CCString* getName() const override;
    CCString* getRemainingTimeText() const override;
    // "%s %s%s" of the amount, the troop's name and the completion text.
    CCString* getCompleteText() const override;
    // The troop's name first, then the amount.
    CCString* getHelpText() const override;

protected:
    // int32 troop id, int32 amount.
    bool readDetails(MISocketBuffer* buffer) override;
    // The player's troop record (int32 troop id and three int32 counts), then int32 amount. Once
    // read whole, the player's resources are brought up to now and its holding of that troop
    // takes the first count.
    bool readCompletedDetails(MISocketBuffer* buffer) override;

private:
    const char* getTroopName() const;
};
