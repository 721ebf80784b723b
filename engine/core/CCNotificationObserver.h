#pragma once

#include <string>

#include "core/CCObject.h"

// A member function of the target's class that takes one object.
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);

// One observation recorded by the notification centre. Neither the target nor the object is
// retained.
class CCNotificationObserver : public CCObject
{
public:
    CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* object);

    virtual CCObject* getTarget() const;
    virtual SEL_CallFuncO getSelector() const;
    virtual const char* getName() const;
    virtual CCObject* getObject() const;
    virtual int getHandler() const;
    virtual void setHandler(int handler);

private:
    CCObject* m_target;
    SEL_CallFuncO m_selector;
    std::string m_name;
    CCObject* m_object;
    int m_nHandler = 0;
};
