#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CCString;
class MISocketBuffer;
class Player;

// An alliance: one entry of the search list, or the player's own with its details, members,
// applicants, gifts and badge counters. Readers report false when their record is cut short or
// a count cannot fit the bytes left; the message must then be dropped.
class Alliance : public CCObject
{
public:
    Alliance();
    ~Alliance() override;
    // A new alliance (reference count 1, owned by the caller).
    static Alliance* create();

    virtual int64_t getId() const { return m_id; }
    virtual CCString* getName() const { return m_name; }
    virtual void setName(CCString* name);
    virtual CCString* getNotice() const { return m_notice; }
    virtual void setNotice(CCString* notice);
    virtual int32_t getPortraitId() const { return m_portraitId; }
    virtual void setPortraitId(int32_t id) { m_portraitId = id; }
    virtual int32_t getLevel() const { return m_level; }
    virtual int64_t getExperience() const { return m_experience; }
    virtual int32_t getRecruitmentType() const { return m_recruitmentType; }
    virtual void setRecruitmentType(int32_t type) { m_recruitmentType = type; }
    virtual int64_t getRecruitmentFactor() const { return m_recruitmentFactor; }
    virtual void setRecruitmentFactor(int64_t factor) { m_recruitmentFactor = factor; }
    virtual int32_t getMemberCount() const { return m_memberCount; }
    virtual CCArray* getMembers() const { return m_members; }
    virtual CCArray* getApplicants() const { return m_applicants; }
    virtual CCArray* getWars() const { return m_wars; }
    virtual CCArray* getGifts() const { return m_gifts; }
    virtual int32_t getGiftLevel() const { return m_giftLevel; }
    virtual void setGiftLevel(int32_t level) { m_giftLevel = level; }
    virtual int64_t getGiftExperience() const { return m_giftExperience; }
    virtual void setGiftExperience(int64_t experience) { m_giftExperience = experience; }
    virtual Player* getLeader() const { return m_leader; }
    virtual void setLeader(Player* leader);
    virtual CCArray* getOfficers() const { return m_officers; }
    virtual int32_t getWarCount() const { return m_warCount; }
    virtual int32_t getApplicationCount() const { return m_applicationCount; }
    virtual int32_t getGiftCount() const { return m_giftCount; }

    // int64 id; int32 portrait; string name; int32 level; int32 has leader, then a summary;
    // int32 member count; int32 recruitment type; int64 recruitment factor.
    bool readSearchEntry(MISocketBuffer* buffer);
    // int64 id; int32 portrait; string name; string notice; int32 member count; int32 level;
    // int64 experience; int32 recruitment type; int64 recruitment factor.
    bool readInfo(MISocketBuffer* buffer);
    // int32 war, application and gift counts; the current player's alliance badge becomes their
    // sum.
    bool readBadgeCounts(MISocketBuffer* buffer);
    // int32 n member summaries; int64 leader id; int32 m officer ids. The list then reads: the
    // reader's own entry, the leader, the other officers (the last id first), everyone else in
    // reply order; every member once.
    bool readMembers(MISocketBuffer* buffer);
    // int32 n contact summaries.
    bool readApplicants(MISocketBuffer* buffer);
    // int32 gift level; int64 gift experience; int32 n gifts, of which the unclaimed are kept.
    bool readGifts(MISocketBuffer* buffer);
    // int32 placeholder flag (1: a wonder-defence army first); int32 n armies with their owners;
    // int32 m incoming armies. The war list is replaced only when all were read.
    bool readWars(MISocketBuffer* buffer);

    Player* getMember(int64_t playerId) const;
    bool isCurrentPlayerOfficer() const;
    int32_t getMemberCapacity() const;
    // -1 at the last alliance level and below level 1; else the experience the level needs.
    int64_t getExpToNextLevel() const;
    // The gift experience the gift level needs; -1 at the last one.
    int64_t getGiftExpToNextLevel() const;

private:
    int32_t readPortraitId(MISocketBuffer* buffer);

    int64_t m_id = 0;
    CCString* m_name = nullptr;
    CCString* m_notice = nullptr;
    int32_t m_portraitId = 0;
    int32_t m_level = 0;
    int64_t m_experience = 0;
    int32_t m_recruitmentType = 0;
    int64_t m_recruitmentFactor = 0;
    int32_t m_memberCount = 0;
    CCArray* m_members;
    CCArray* m_applicants;
    CCArray* m_wars;
    CCArray* m_gifts;
    int32_t m_giftLevel = 1;
    int64_t m_giftExperience = 0;
    Player* m_leader = nullptr;
    CCArray* m_officers;
    int32_t m_warCount = 0;
    int32_t m_applicationCount = 0;
    int32_t m_giftCount = 0;
};
