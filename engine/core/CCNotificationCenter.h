#pragma once

#include "core/CCNotificationObserver.h"
#include "core/CCObject.h"

class CCArray;

// The shared registry of named observations. It only records and forgets them: nothing posts.
class CCNotificationCenter : public CCObject
{
public:
    CCNotificationCenter();
    ~CCNotificationCenter() override;

    // Created on first use.
    static CCNotificationCenter* sharedNotificationCenter();
    // Destroys the shared centre with its observers; the next use makes a fresh one.
    static void purgeNotificationCenter();

    // A target observes a name at most once; a later registration of the same pair is ignored.
    void addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* object);
    // Forgets the first observation of the name by the target, if any.
    void removeObserver(CCObject* target, const char* name);
    bool observerExisted(CCObject* target, const char* name) const;

private:
    // Index of the target's observation of the name, or -1.
    int indexOfObserver(CCObject* target, const char* name) const;

    CCArray* m_observers;
    int m_scriptHandler = 0;
};
