#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class HeroSkillData;
class MISocketBuffer;

// A player's hero: its level and experience are the player's. Times are milliseconds of
// currentTimeMillis.
class Hero : public CCObject
{
public:
    Hero();
    ~Hero() override;
    // A new hero with the initial values (reference count 1, owned by the caller).
    static Hero* create();

    virtual int32_t getId() const { return m_id; }
    virtual void setId(int32_t id) { m_id = id; }
    virtual bool isCaptured() const { return m_captured; }
    virtual void setCaptured(bool captured) { m_captured = captured; }
    virtual int64_t getCaptureTime() const { return m_captureTime; }
    virtual void setCaptureTime(int64_t time) { m_captureTime = time; }
    virtual int32_t getLevel() const { return m_level; }
    virtual void setLevel(int32_t level) { m_level = level; }
    virtual int64_t getExp() const { return m_exp; }
    virtual void setExp(int64_t exp) { m_exp = exp; }
    virtual int32_t getSkillPoints() const { return m_skillPoints; }
    virtual void setSkillPoints(int32_t points) { m_skillPoints = points; }
    virtual CCArray* getSkills() const { return m_skills; }

    // int32 id; int32 captured (1 true); int64 ms since the capture; int32 level; int64
    // experience; int32 skill points. False, with nothing changed, when the record is cut short.
    bool readFromBuffer(MISocketBuffer* buffer);

    // int32 n learned skills (int32 skill id, int32 level); replaces the list. False when cut
    // short or the count cannot fit.
    bool readSkills(MISocketBuffer* buffer);
    // The learned skill of that id, or null.
    HeroSkillData* getSkillData(int32_t skillId) const;
    // Milliseconds until a captured hero may be executed: the execution window, shortened by
    // the current player's effect 16, after the capture; 0 once it has passed.
    int64_t getExecutionRemainingTime() const;
    // Milliseconds until the hero escapes; 0 once the escape time has passed.
    int64_t getEscapeRemainingTime() const;

    // -1 at the last level of the game constants (or beyond) and below level 1; else the
    // experience the level needs.
    int64_t getExpToNextLevel() const;
    // 100 at the last level; else experience x 100 / the experience needed.
    int64_t getExpPercent() const;

    static constexpr int32_t kRecordBytes = 4 + 4 + 8 + 4 + 8 + 4;

private:
    int32_t m_id = -1;
    bool m_captured = false;
    int64_t m_captureTime = 0;
    int32_t m_level = -1;
    int64_t m_exp = 0;
    int32_t m_skillPoints = 0;
    CCArray* m_skills;
};
