/*
 * Hands code and name to AllianceTextEdit, which sends them, so just the success is handled here.
 */
#pragma once

#include "protocol/alliance/AllianceTextEdit.h"

// Renames the alliance.
class ProtocolAllianceChangeName : public AllianceTextEdit
{
public:
    static constexpr int32_t kCode = 40308;

    ProtocolAllianceChangeName(Alliance* alliance, CCString* name) : AllianceTextEdit(kCode, alliance, name)
    {
    }

    void onSuccess() override;
};
