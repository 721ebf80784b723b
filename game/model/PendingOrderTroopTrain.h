#pragma once

#include "model/PendingOrder.h"

class Troop;

// Order: troops or traps being trained; the number is how many.
class PendingOrderTroopTrain : public PendingOrder
{
public:
    PendingOrderTroopTrain() : PendingOrder(2) {}

    // Null when the server named an id the table does not hold.
    virtual Troop* getSubject() const;
    virtual int32_t getNumber() const { return getSubjectNumber(); }

protected:
    bool readDetails(MISocketBuffer* buffer) override;
};
