#pragma once

#include "model/PendingOrder.h"

class Research;

// Order: a research being advanced; the number is the level it reaches.
class PendingOrderResearch : public PendingOrder
{
public:
    PendingOrderResearch() : PendingOrder(1) {}

    // Null when the server named an id the table does not hold.
    virtual Research* getSubject() const;
    virtual int32_t getNumber() const { return getSubjectNumber(); }

protected:
    bool readDetails(MISocketBuffer* buffer) override;
};
