#pragma once

#include <cstdint>

#include "framework/ui/MIActionLabelTimerFromTo.h"

class MIActionLabelTimerDelegate;

// Moves the number of a label (an MILabelTTF or MILabelAtlas) from the number it shows when the
// action starts to a target over the duration. A time-formatted label follows the wall clock from
// the action's creation, so a countdown stays right across dropped frames and time in the
// background; other labels follow the frames. The last step shows exactly the target.
class MIActionLabelTimerTo : public MIActionLabelTimerFromTo
{
public:
    // Autoreleased.
    static MIActionLabelTimerTo* create(float duration, int64_t target);

    // Runs only on a label (a node with MIActionLabelTimerDelegate).
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

    // Milliseconds of currentTimeMillis when the action was made.
    virtual int64_t getStartTime() const { return m_startTime; }
    virtual void setStartTime(int64_t millis) { m_startTime = millis; }

    int64_t getTargetValue() const { return m_targetValue; }

private:
    int64_t m_targetValue = 0;
    int64_t m_startValue = 0;
    int64_t m_startTime = 0;
    // The started-on node as a label.
    MIActionLabelTimerDelegate* m_label = nullptr;
};
