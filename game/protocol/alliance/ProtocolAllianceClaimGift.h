/*
 * Ties one gift to its claim and holds what the claim brought, rewards and notices, for as long as
 * the message lives. Both containers exist from construction on.
 */
#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/ProtocolFields.h"

class Alliance;
class AllianceGift;
class CCArray;
class NoticeGroup;

// Claims one alliance gift.
class ProtocolAllianceClaimGift : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40307;
    static constexpr int32_t kErrorAlreadyClaimed = ProtocolFields::kErrorAlreadyDone;
    // On this error the gift's time is set to 0.
    static constexpr int32_t kErrorExpired = 20011;

    // The alliance popup's alliance and a gift of its list.
    ProtocolAllianceClaimGift(Alliance* alliance, AllianceGift* gift);
    ~ProtocolAllianceClaimGift() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual AllianceGift* getGift() const { return m_gift; }
    // Empty until a reply was read up to the end of its rewards.
    virtual CCArray* getRewards() const { return m_rewards; }
    virtual NoticeGroup* getNoticeGroup() const { return m_noticeGroup; }

private:
    Alliance* m_alliance;
    AllianceGift* m_gift;
    CCArray* m_rewards;
    NoticeGroup* m_noticeGroup;
};
