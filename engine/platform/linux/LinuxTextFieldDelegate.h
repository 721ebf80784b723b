#pragma once

#include <string>

class LinuxTextField;

// What a text field asks and tells its owner while it edits.
class LinuxTextFieldDelegate
{
public:
    virtual ~LinuxTextFieldDelegate() = default;
    // Editing starts once this returns true.
    virtual bool textFieldShouldBeginEditing(LinuxTextField* field) = 0;
    // Before a change: replacedUnits UTF-16 units at the end give way to the replacement.
    virtual bool textFieldShouldChangeCharacters(LinuxTextField* field, int replacedUnits,
                                                 const std::string& replacement) = 0;
    // After the text changed.
    virtual void textFieldTextChanged(LinuxTextField* field) = 0;
    // The return key.
    virtual bool textFieldShouldReturn(LinuxTextField* field) = 0;
    // Editing ends, however that happens.
    virtual bool textFieldShouldEndEditing(LinuxTextField* field) = 0;
};
