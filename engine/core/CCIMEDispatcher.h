#pragma once

class CCIMEDelegate;
struct CCKeyboardNotificationInfo;

// Knows every object that can take text input and which of them has the keyboard; forwards
// typed text to that one and keyboard movements to all of them.
class CCIMEDispatcher
{
public:
    ~CCIMEDispatcher();
    CCIMEDispatcher(const CCIMEDispatcher&) = delete;
    CCIMEDispatcher& operator=(const CCIMEDispatcher&) = delete;

    static CCIMEDispatcher* sharedDispatcher();

    // Null and already registered delegates are ignored.
    void addDelegate(CCIMEDelegate* delegate);
    // A delegate that has the keyboard loses it without being told.
    void removeDelegate(CCIMEDelegate* delegate);

    bool attachDelegateWithIME(CCIMEDelegate* delegate);
    bool detachDelegateWithIME(CCIMEDelegate* delegate);

    // To the delegate that has the keyboard; empty text is dropped.
    void dispatchInsertText(const char* text, int length);
    void dispatchDeleteBackward();

    // To every registered delegate, in registration order.
    void dispatchKeyboardWillShow(CCKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(CCKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(CCKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(CCKeyboardNotificationInfo& info);

private:
    CCIMEDispatcher();

    struct Impl;
    Impl* m_pImpl;
};
