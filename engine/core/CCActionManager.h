#pragma once

#include "core/CCObject.h"

class CCAction;
class CCNode;
struct tHashElement;

// Steps the actions of every target once per frame. Actions and their callbacks may add and remove
// actions, their own included, while the manager is stepping them.
class CCActionManager : public CCObject
{
public:
    CCActionManager() = default;
    // Removes all actions of every target.
    ~CCActionManager() override;

    // Retains the action, lists it for the target and starts it on the target at once. A paused
    // argument only matters for a target that has no actions yet.
    void addAction(CCAction* action, CCNode* target, bool paused);
    // Removes the action from its original target's list, without stopping it.
    void removeAction(CCAction* action);
    void removeAllActionsFromTarget(CCNode* target);
    // The first action of the target, in order of addition, with that tag; null when none has it.
    CCAction* getActionByTag(int tag, CCNode* target);

    void pauseTarget(CCNode* target);
    void resumeTarget(CCNode* target);

    // The frame step: every action of every target that is not paused, in order of addition.
    void update(float dt) override;

private:
    void actionAllocWithHashElement(tHashElement* element);
    void removeActionAtIndex(unsigned int index, tHashElement* element);
    void deleteHashElement(tHashElement* element);
    void deleteHashElementWhenIdle(tHashElement* element);
    void setTargetPaused(CCNode* target, bool paused);

    tHashElement* m_pTargets = nullptr;
    tHashElement* m_pCurrentTarget = nullptr;
    bool m_bCurrentTargetSalvaged = false;
};
