/*
 * Declares the march request for camps, which adds the camp owner's id to the target and troops
 * that the base class holds.
 */
#pragma once

#include "protocol/army/ProtocolMarchRequest.h"

class WorldMapItemCamp;

// Sends an army against another player's camp.
class ProtocolMapAttackCamp : public ProtocolMarchRequest
{
public:
    static constexpr int32_t kCode = 40615;

    ProtocolMapAttackCamp(WorldMapItemCamp* target, CCArray* troops, int64_t ownerId);

    void encode() override;
    void onSuccess() override;

    virtual WorldMapItemCamp* getTarget() const;

private:
    int64_t m_ownerId;
};
