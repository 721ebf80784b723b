/*
 * Carries one title change. The title value is both what encode() sends and what onSuccess()
 * switches on, and the member object itself enters the officer list, so it is retained meanwhile.
 */
#pragma once

#include "protocol/alliance/AllianceEditRequest.h"

class Player;

// Appoints a member plain member (title 0), leader (1) or chancellor (2).
class ProtocolAllianceChangeTitle : public AllianceEditRequest
{
public:
    static constexpr int32_t kCode = 40311;
    static constexpr int32_t kMember = 0;
    static constexpr int32_t kLeader = 1;
    static constexpr int32_t kChancellor = 2;

    ProtocolAllianceChangeTitle(Alliance* alliance, Player* member, int32_t title);
    ~ProtocolAllianceChangeTitle() override;

    void encode() override;
    void onSuccess() override;

private:
    Player* m_member;
    int32_t m_title;
};
