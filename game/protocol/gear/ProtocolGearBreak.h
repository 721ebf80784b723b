#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class NoticeGroup;

// Request 40352: breaks a held gear down into materials.
class ProtocolGearBreak : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40352;

    // The second argument is not used.
    ProtocolGearBreak(int32_t gearId, int32_t);
    ~ProtocolGearBreak() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual int32_t getGearId() const { return m_gearId; }
    // The materials returned (Reward), owned.
    virtual CCArray* getRewards() const { return m_rewards; }
    // The notices applied, or null before a successful reply; owned.
    virtual NoticeGroup* getNoticeGroup() const { return m_noticeGroup; }

private:
    // Takes the gear out of the player's list (when held) and sorts the list.
    void removeGear() const;

    int32_t m_gearId;
    CCArray* m_rewards;
    NoticeGroup* m_noticeGroup = nullptr;
};
