#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;

// Asks for one part of the player's status: kind 1 the religions, kind 2 the hero's skills.
class ProtocolQueryPlayerStatus : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40008;
    static constexpr int32_t kKindReligion = 1;
    static constexpr int32_t kKindHeroSkills = 2;

    explicit ProtocolQueryPlayerStatus(int32_t kind);
    ~ProtocolQueryPlayerStatus() override;

    void encode() override;
    void onSuccess() override;

    // Named apart from the base's request/push kind, which the socket reads.
    virtual int32_t getStatusKind() const { return m_kind; }
    // The sender's own mark, never sent.
    virtual int32_t getTag() const { return m_tag; }
    virtual void setTag(int32_t tag) { m_tag = tag; }
    // ReligionData, the chosen one first.
    virtual CCArray* getReligions() const { return m_religions; }

private:
    void readHeroSkills();
    void readReligions();

    int32_t m_kind;
    int32_t m_tag = 0;
    CCArray* m_religions;
};
