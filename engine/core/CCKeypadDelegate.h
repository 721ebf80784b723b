#pragma once

// A receiver of the back and menu keys. Every implementation is also a CCObject, through which
// the keypad dispatcher retains it while it is registered.
class CCKeypadDelegate
{
public:
    virtual ~CCKeypadDelegate() = default;

    virtual void keyBackClicked() = 0;
    virtual void keyMenuClicked() = 0;
};
