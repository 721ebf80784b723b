#pragma once

#include "protocol/alliance/AllianceTextEdit.h"

// Changes the alliance description (the text has passed the banned-word filter).
class ProtocolAllianceChangeDescription : public AllianceTextEdit
{
public:
    static constexpr int32_t kCode = 40316;

    ProtocolAllianceChangeDescription(Alliance* alliance, CCString* description)
        : AllianceTextEdit(kCode, alliance, description)
    {
    }

    void onSuccess() override;
};
