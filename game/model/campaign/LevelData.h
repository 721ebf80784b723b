#pragma once

#include <cstdint>

#include "core/CCObject.h"

class Level;
class MISocketBuffer;

// The player's progress on one level of a campaign.
class LevelData : public CCObject
{
public:
    ~LevelData() override;
    // A new record of the level (retained), owned by the caller.
    static LevelData* create(Level* level);

    virtual Level* getLevel() const { return m_level; }
    virtual int32_t getChallengeCount() const { return m_challengeCount; }
    virtual void setChallengeCount(int32_t count) { m_challengeCount = count; }
    virtual int32_t getStars() const { return m_stars; }
    virtual void setStars(int32_t stars) { m_stars = stars; }
    virtual bool isUnlocked() const { return m_unlocked; }
    virtual void setUnlocked(bool unlocked) { m_unlocked = unlocked; }

    // int32 challenge count; int32 stars; int32 unlocked (1 true). False, unchanged, when cut
    // short.
    bool readFromBuffer(MISocketBuffer* buffer);

    static constexpr int32_t kRecordBytes = 12;

private:
    explicit LevelData(Level* level);

    Level* m_level = nullptr;
    int32_t m_challengeCount = 0;
    int32_t m_stars = 0;
    bool m_unlocked = false;
};
