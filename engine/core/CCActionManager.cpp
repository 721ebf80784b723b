/*
 * Keeps a hash table keyed by node pointer, where each entry holds that node's list of actions and
 * its pause flag, and steps the lists from update. An entry is created by the first action added
 * and goes away when its list empties. Removals may arrive from inside a step, so update publishes
 * the entry it is on in m_pCurrentTarget, and the removal path then only marks that entry and
 * leaves the deletion to update.
 */
#include "core/CCActionManager.h"

#include <uthash.h>

#include "core/ccSteppedArray.h"
#include "scene/CCNode.h"
#include "scene/actions/CCAction.h"

// The actions of one target.
struct tHashElement
{
    // Its items array stays null until actionAllocWithHashElement creates it.
    ccSteppedArray actions;
    // Retained.
    CCNode* target;
    bool paused;
    UT_hash_handle hh;
};

namespace {
constexpr unsigned int kActionCapacity = 4;

tHashElement* nextOf(tHashElement* element)
{
    return static_cast<tHashElement*>(element->hh.next);
}
}  // namespace

CCActionManager::~CCActionManager()
{
    for (tHashElement* element = m_pTargets; element;) {
        // Read before the removal, which frees the element.
        tHashElement* next = nextOf(element);
        removeAllActionsFromTarget(element->target);
        element = next;
    }
}

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused)
{
    if (!action || !target) return;

    tHashElement* element = nullptr;
    // The macro takes the address of the key, so the pointer value itself is what gets hashed and
    // compared.
    HASH_FIND_PTR(m_pTargets, &target, element);
    if (!element) {
        element = new tHashElement{};
        element->target = target;
        element->paused = paused;
        // Balanced by the release in deleteHashElement; the node outlives its entry.
        target->retain();
        HASH_ADD_PTR(m_pTargets, target, element);
    }

    // Must come before the append, so that the list exists and has a free slot.
    actionAllocWithHashElement(element);
    ccArrayAppendObject(element->actions.items, action);
    action->startWithTarget(target);
}

void CCActionManager::actionAllocWithHashElement(tHashElement* element)
{
    ccArray*& actions = element->actions.items;
    if (!actions) {
        actions = ccArrayNew(kActionCapacity);
    } else if (actions->num == actions->max) {
        // With the starting capacity of 4, the fifth action finds num == max == 4 and triggers the
        // growth.
        ccArrayDoubleCapacity(actions);
    }
}

void CCActionManager::removeActionAtIndex(unsigned int index, tHashElement* element)
{
    ccSteppedArrayRemoveObjectAtIndex(&element->actions, index);
    if (element->actions.items->num == 0) deleteHashElementWhenIdle(element);
}

void CCActionManager::deleteHashElementWhenIdle(tHashElement* element)
{
    // The entry being stepped is deleted by the frame step once its actions are done.
    if (m_pCurrentTarget == element) {
        // Freeing it here would leave update reading a dead element.
        m_bCurrentTargetSalvaged = true;
    } else {
        deleteHashElement(element);
    }
}

void CCActionManager::deleteHashElement(tHashElement* element)
{
    // Saved because the element is gone by the time of the release, which comes last: it may
    // destroy the node, and by then the table no longer refers to it.
    CCNode* target = element->target;
    ccArrayFree(element->actions.items);
    HASH_DEL(m_pTargets, element);
    delete element;
    target->release();
}

void CCActionManager::removeAction(CCAction* action)
{
    if (!action) return;

    CCNode* target = action->getOriginalTarget();
    tHashElement* element = nullptr;
    HASH_FIND_PTR(m_pTargets, &target, element);
    if (!element) return;
    const unsigned int index = ccArrayGetIndexOfObject(element->actions.items, action);
    // An action that is no longer listed is ignored.
    if (index != CC_INVALID_INDEX) removeActionAtIndex(index, element);
}

void CCActionManager::removeAllActionsFromTarget(CCNode* target)
{
    if (!target) return;

    tHashElement* element = nullptr;
    HASH_FIND_PTR(m_pTargets, &target, element);
    if (!element) return;
    ccSteppedArrayRemoveAllObjects(&element->actions);
    deleteHashElementWhenIdle(element);
}

CCAction* CCActionManager::getActionByTag(int tag, CCNode* target)
{
    tHashElement* element = nullptr;
    HASH_FIND_PTR(m_pTargets, &target, element);
    if (!element) return nullptr;
    const ccArray* actions = element->actions.items;
    for (unsigned int i = 0; i < actions->num; ++i) {
        CCAction* action = static_cast<CCAction*>(actions->arr[i]);
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

void CCActionManager::pauseTarget(CCNode* target)
{
    setTargetPaused(target, true);
}

void CCActionManager::resumeTarget(CCNode* target)
{
    setTargetPaused(target, false);
}

void CCActionManager::setTargetPaused(CCNode* target, bool paused)
{
    tHashElement* element = nullptr;
    HASH_FIND_PTR(m_pTargets, &target, element);
    // No entry means no effect: pausing a target before its first action is not remembered.
    if (element) element->paused = paused;
}

void CCActionManager::update(float dt)
{
    for (tHashElement* element = m_pTargets; element;) {
        m_pCurrentTarget = element;
        m_bCurrentTargetSalvaged = false;

        if (!element->paused) {
            ccSteppedArrayRun(&element->actions, [this, element, dt](CCObject* item) {
                CCAction* action = static_cast<CCAction*>(item);
                action->step(dt);
                // An action removed during its own step is only released, by the walk.
                if (element->actions.currentSalvaged || !action->isDone()) return;
                action->stop();
                // Cleared first so that the removal releases it instead of salvaging it.
                element->actions.current = nullptr;
                removeAction(action);
            });
        }

        // Read only after the stepping, since a callback may have deleted the following entry or
        // added a new one; the current entry is still alive thanks to the deferral.
        tHashElement* next = nextOf(element);
        // The count is checked again because a callback can remove the last action and then add
        // another, in which case the entry must stay.
        if (m_bCurrentTargetSalvaged && element->actions.items->num == 0) deleteHashElement(element);
        element = next;
    }
    // From here on removals delete entries at once.
    m_pCurrentTarget = nullptr;
}
