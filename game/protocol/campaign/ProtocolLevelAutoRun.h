#pragma once

#include "protocol/campaign/ProtocolFightRequest.h"

class LevelData;
class NoticeGroup;

// Lets the server fight a level the player has cleared with three stars.
class ProtocolLevelAutoRun : public ProtocolFightRequest
{
public:
    static constexpr int32_t kCode = 40457;

    // The level's progress is retained; the second argument is not used.
    explicit ProtocolLevelAutoRun(LevelData* levelData, int32_t unused = 0);
    ~ProtocolLevelAutoRun() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

private:
    LevelData* m_levelData;
    NoticeGroup* m_noticeGroup = nullptr;
};
