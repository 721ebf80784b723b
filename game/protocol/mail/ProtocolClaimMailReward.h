#pragma once

#include "framework/net/MIProtocolResponse.h"

class Mail;
class NoticeGroup;

// Request 40208: claims the reward of a reward mail. The mail's claimed state is left to the
// screens.
class ProtocolClaimMailReward : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40208;

    // The mail is retained; without one the id -1 is sent.
    explicit ProtocolClaimMailReward(Mail* mail);
    ~ProtocolClaimMailReward() override;

    void encode() override;
    void onSuccess() override;

    virtual Mail* getMail() const { return m_mail; }
    virtual void setMail(Mail* mail);
    // The notices applied, or null before a successful reply; owned.
    virtual NoticeGroup* getNoticeGroup() const { return m_noticeGroup; }
    virtual void setNoticeGroup(NoticeGroup* group);

private:
    Mail* m_mail;
    NoticeGroup* m_noticeGroup = nullptr;
};
