#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/actions/CCActionInterval.h"

// An interval action that records the times it is updated with and how often it is stopped, and
// can run a hook inside its update (to add or remove actions while the manager steps it).
class RecordingAction : public CCActionInterval
{
public:
    // One reference owned by the caller.
    static RecordingAction* make(float duration, std::string name = {},
                                 std::vector<std::string>* log = nullptr)
    {
        RecordingAction* action = new RecordingAction();
        action->initWithDuration(duration);
        action->name = std::move(name);
        action->log = log;
        return action;
    }

    CCObject* copyWithZone(CCZone* zone) override
    {
        RecordingAction* copy = (zone && zone->m_pCopyObject)
                                    ? static_cast<RecordingAction*>(zone->m_pCopyObject)
                                    : new RecordingAction();
        CCZone base(copy);
        CCActionInterval::copyWithZone(&base);
        copy->name = name;
        return copy;
    }

    void update(float time) override
    {
        updates.push_back(time);
        if (log) log->push_back(name);
        if (onUpdate) onUpdate();
    }

    void stop() override
    {
        ++stops;
        CCActionInterval::stop();
    }

    bool isFirstTick() const { return m_bFirstTick; }

    std::string name;
    std::vector<std::string>* log = nullptr;
    std::vector<float> updates;
    int stops = 0;
    std::function<void()> onUpdate;
};
