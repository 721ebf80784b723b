#pragma once

class CCObject;

// A node that can take the result of a message box (button tag, the box's message tag, the
// caller's user data).
class MICanHandleMessageResult
{
public:
    virtual ~MICanHandleMessageResult() = default;
    // True when this node consumed the result.
    virtual bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) = 0;
};
