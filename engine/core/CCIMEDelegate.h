#pragma once

#include "core/math/CCGeometry.h"

// Where the keyboard starts and ends a movement, and how long the movement takes.
struct CCKeyboardNotificationInfo
{
    CCRect begin;
    CCRect end;
    float duration = 0.0f;
};

// An object that can take text input. It is registered with the text-input dispatcher for its
// whole lifetime and has the keyboard between a successful attach and a detach.
class CCIMEDelegate
{
public:
    virtual ~CCIMEDelegate();

    // Whether the keyboard was taken or given up.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    virtual void insertText(const char* /*text*/, int /*length*/) {}
    virtual void deleteBackward() {}
    virtual const char* getContentText() { return nullptr; }

    virtual void keyboardWillShow(CCKeyboardNotificationInfo& /*info*/) {}
    virtual void keyboardDidShow(CCKeyboardNotificationInfo& /*info*/) {}
    virtual void keyboardWillHide(CCKeyboardNotificationInfo& /*info*/) {}
    virtual void keyboardDidHide(CCKeyboardNotificationInfo& /*info*/) {}

protected:
    CCIMEDelegate();
};
