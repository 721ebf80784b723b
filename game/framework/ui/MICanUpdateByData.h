#pragma once

// A node that refreshes itself from the model on request and on the one-second tick.
class MICanUpdateByData
{
public:
    virtual ~MICanUpdateByData() = default;
    virtual void updateByData() = 0;
    virtual void updateBySecond() = 0;
};
