#pragma once

#include <string>

class CCEditBox;

// Hears an edit box's editing: begin, each change of the text, and at every end did-end and
// then return.
class CCEditBoxDelegate
{
public:
    virtual ~CCEditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(CCEditBox* /*editBox*/) {}
    virtual void editBoxEditingDidEnd(CCEditBox* /*editBox*/) {}
    virtual void editBoxTextChanged(CCEditBox* /*editBox*/, const std::string& /*text*/) {}
    virtual void editBoxReturn(CCEditBox* editBox) = 0;
};
