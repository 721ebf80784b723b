#pragma once

#include "core/CCObject.h"

class CCNode;

// Something that changes its target node over time. The action manager starts it on a target, steps it
// once per frame and stops and removes it once it reports done. The order of the virtual operations
// is part of the contract with the game's own actions.
class CCAction : public CCObject
{
public:
    CCAction() = default;
    ~CCAction() override = default;

    // Copies the tag only.
    CCObject* copyWithZone(CCZone* zone) override;
    // Progress update; time is normalised to [0, 1] for finite-time actions.
    void update(float time) override;
    virtual bool isDone();
    virtual void startWithTarget(CCNode* target);
    // Unbinds the target; the original target stays.
    virtual void stop();
    // Called once per frame while the action runs, with the frame's delta in seconds.
    virtual void step(float dt);

    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }
    CCNode* getTarget() const { return m_pTarget; }
    CCNode* getOriginalTarget() const { return m_pOriginalTarget; }

protected:
    // Neither target is retained. The original target is the one the action was last started on;
    // the action manager finds the action's entry through it.
    CCNode* m_pOriginalTarget = nullptr;
    // Null while the action is stopped.
    CCNode* m_pTarget = nullptr;
    // -1: no tag.
    int m_nTag = -1;
};
