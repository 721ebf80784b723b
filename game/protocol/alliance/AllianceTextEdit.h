#pragma once

#include "protocol/alliance/AllianceEditRequest.h"

class CCString;

// An alliance edit that sends one text (retained) after the code.
class AllianceTextEdit : public AllianceEditRequest
{
public:
    ~AllianceTextEdit() override;

    void encode() override;

protected:
    AllianceTextEdit(int32_t code, Alliance* alliance, CCString* text);
    CCString* text() const { return m_text; }

private:
    CCString* m_text;
};
