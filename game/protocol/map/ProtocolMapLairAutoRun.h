#pragma once

#include "protocol/campaign/ProtocolFightRequest.h"

class NoticeGroup;
class TroopArmy;

// Lets the server fight the lair fight of an army standing at a lair.
class ProtocolMapLairAutoRun : public ProtocolFightRequest
{
public:
    static constexpr int32_t kCode = 40617;

    // The army is retained.
    explicit ProtocolMapLairAutoRun(TroopArmy* army);
    ~ProtocolMapLairAutoRun() override;

    void encode() override;
    void onSuccess() override;

    virtual TroopArmy* getArmy() const { return m_army; }

private:
    TroopArmy* m_army;
    NoticeGroup* m_noticeGroup = nullptr;
};
