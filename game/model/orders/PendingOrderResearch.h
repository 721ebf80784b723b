#pragma once

#include "model/orders/PendingOrder.h"

class Research;

// Order: a research being advanced; the number is the level it reaches.
class PendingOrderResearch : public PendingOrder
{
public:
    PendingOrderResearch() : PendingOrder(1) {}

    // Null when the server named an id the table does not hold.
    virtual Research* getSubject() const;
    virtual int32_t getNumber() const { return getSubjectNumber(); }

    // "%s Lv%d" of the name and the level.
    CCString* getName() const override;
    CCString* getRemainingTimeText() const override;
    CCString* getCompleteText() const override;
    CCString* getHelpText() const override;

protected:
    // Each record carries int32 research id and int32 level.
    bool readDetails(MISocketBuffer* buffer) override;
    bool readCompletedDetails(MISocketBuffer* buffer) override { return readDetails(buffer); }
    bool readHelpDetails(MISocketBuffer* buffer) override { return readDetails(buffer); }
};
