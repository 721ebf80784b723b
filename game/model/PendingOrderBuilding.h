#pragma once

#include "model/PendingOrder.h"

class Building;

// Order: a building being built or upgraded; the number is the level it reaches.
class PendingOrderBuilding : public PendingOrder
{
public:
    PendingOrderBuilding() : PendingOrder(0) {}

    // Null when the server named an id the table does not hold.
    virtual Building* getSubject() const;
    virtual int32_t getNumber() const { return getSubjectNumber(); }

protected:
    bool readDetails(MISocketBuffer* buffer) override;
};
