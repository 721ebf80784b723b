/*
 * Splits one time running from 0 to 1 between two retained actions. The split point comes from
 * their durations at start, and each update picks the part that owns the time, closes the other
 * part if it was active, and passes on the rescaled time. The index of the last updated part
 * decides which starts and stops are due.
 */
#include "scene/actions/CCSequence.h"

#include "scene/actions/ccActionFolding.h"
#include "scene/ccObjectHelpers.h"

CCSequence::~CCSequence()
{
    // The slots are still null if initialisation never ran.
    for (CCFiniteTimeAction* action : m_pActions) {
        if (action) action->release();
    }
}

CCSequence* CCSequence::create(CCFiniteTimeAction* first, ...)
{
    va_list args;
    va_start(args, first);
    CCSequence* sequence = createWithVariableList(first, args);
    va_end(args);
    return sequence;
}

CCSequence* CCSequence::createWithVariableList(CCFiniteTimeAction* first, va_list args)
{
    return ccFoldActions<CCSequence>(first, args);
}

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two)
{
    return ccCreateWith<CCSequence>([&](CCSequence* s) { return s->initWithTwoActions(one, two); });
}

bool CCSequence::initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two)
{
    initWithDuration(one->getDuration() + two->getDuration());
    ccRetainAssign(m_pActions[0], one);
    ccRetainAssign(m_pActions[1], two);
    return true;
}

CCObject* CCSequence::copyWithZone(CCZone* zone)
{
    CCSequence* copy = ccCopyTarget<CCSequence>(zone);
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    copy->initWithTwoActions(ccAutoreleasedCopy(m_pActions[0]), ccAutoreleasedCopy(m_pActions[1]));
    return copy;
}

void CCSequence::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // Durations of 1 and 3 give a split of 0.25.
    m_split = m_pActions[0]->getDuration() / m_fDuration;
    m_last = -1;
}

void CCSequence::stop()
{
    // Only the part entered last is still running; an earlier one was stopped when the time left
    // it.
    if (m_last != -1) m_pActions[m_last]->stop();
    CCActionInterval::stop();
}

void CCSequence::update(float t)
{
    int found;
    float newT;
    if (t < m_split) {
        found = 0;
        // With a split of 0.25, t = 0.1 becomes 0.4. The split point itself already belongs to the
        // second part.
        newT = m_split != 0 ? t / m_split : 1;
    } else {
        found = 1;
        // A split of 1 leaves the second part no length, so it goes straight to its end instead of
        // dividing by zero. Otherwise, with a split of 0.25, t = 0.625 becomes 0.5.
        newT = m_split == 1 ? 1 : (t - m_split) / (1 - m_split);
    }

    if (found == 1) {
        if (m_last == -1) {
            // The first part was jumped over entirely: it still gets its start, end and stop.
            m_pActions[0]->startWithTarget(m_pTarget);
            m_pActions[0]->update(1);
            m_pActions[0]->stop();
        } else if (m_last == 0) {
            // The last update may have fallen short of the end, so the first part is completed
            // before the second starts from the node's state.
            m_pActions[0]->update(1);
            m_pActions[0]->stop();
        }
    } else if (m_last == 1) {
        // Time ran backwards into the first part.
        m_pActions[1]->update(0);
        m_pActions[1]->stop();
    }

    if (found == m_last && m_pActions[found]->isDone()) return;
    // Started only on entry, so that the part reads the node as the previous one left it.
    if (found != m_last) m_pActions[found]->startWithTarget(m_pTarget);
    m_pActions[found]->update(newT);
    m_last = found;
}

CCFiniteTimeAction* CCSequence::reverse()
{
    CCFiniteTimeAction* second = m_pActions[1]->reverse();
    CCFiniteTimeAction* first = m_pActions[0]->reverse();
    if (!first || !second) return nullptr;
    // The order is swapped as well: (a, b) reversed is b reversed, then a reversed.
    return createWithTwoActions(second, first);
}
