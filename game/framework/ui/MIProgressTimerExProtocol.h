#pragma once

// What shows a percentage: bars that screens drive alike.
class MIProgressTimerExProtocol
{
public:
    virtual ~MIProgressTimerExProtocol() = default;
    virtual float getPercentage() = 0;
    virtual void setPercentage(float percentage) = 0;
};
