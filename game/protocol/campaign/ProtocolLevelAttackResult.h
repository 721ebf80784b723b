#pragma once

#include "protocol/campaign/ProtocolFightRequest.h"

class NoticeGroup;

// Reports a level fight the client fought itself and collects its outcome. The report is taken
// from the current fight when the message is sent.
class ProtocolLevelAttackResult : public ProtocolFightRequest
{
public:
    static constexpr int32_t kCode = 40456;

    ProtocolLevelAttackResult() : ProtocolFightRequest(kCode) {}
    ~ProtocolLevelAttackResult() override;

    void encode() override;
    void onSuccess() override;

private:
    NoticeGroup* m_noticeGroup = nullptr;
};
