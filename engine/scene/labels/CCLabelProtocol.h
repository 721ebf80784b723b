#pragma once

// A node that shows a text.
class CCLabelProtocol
{
public:
    virtual void setString(const char* label) = 0;
    virtual const char* getString() = 0;

protected:
    // Objects are never destroyed through this interface.
    ~CCLabelProtocol() = default;
};
