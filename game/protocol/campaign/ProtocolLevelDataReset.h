#pragma once

#include "framework/net/MIProtocolResponse.h"

class LevelData;

// Resets the clears a level has had today.
class ProtocolLevelDataReset : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40454;

    // The level's progress is retained.
    explicit ProtocolLevelDataReset(LevelData* levelData);
    ~ProtocolLevelDataReset() override;

    void encode() override;
    void onSuccess() override;

private:
    LevelData* m_levelData;
};
