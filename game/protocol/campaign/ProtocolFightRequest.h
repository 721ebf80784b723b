#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class LevelCombatData;
class CCObject;
class MISocketBuffer;

// Base of the requests that settle a fight, on the floor or by the server: their replies end
// with the hero's new level, experience and skill points, and error 20019 (the fight was
// settled already) carries the player's items, gear crafts and that hero block.
class ProtocolFightRequest : public MIProtocolResponse
{
public:
    void onFailure() override;

    virtual int64_t getExpGained() const { return m_expGained; }
    virtual bool isHeroLevelUp() const { return m_heroLevelUp; }
    virtual int32_t getOldHeroLevel() const { return m_oldHeroLevel; }
    virtual int32_t getOldSkillPoints() const { return m_oldSkillPoints; }

    // Installs the fight as the current one (its floors are laid out from it) and reads it; a
    // fight that could not be read gives the place back to the one before.
    static bool readFight(LevelCombatData* fight, MISocketBuffer* buffer);

protected:
    explicit ProtocolFightRequest(int32_t code) { setCode(code); }

    void setExpGained(int64_t exp) { m_expGained = exp; }
    // int32 level, int64 experience, int32 skill points, stored into the current hero; the
    // level-up flag compares the new level with the hero's. keepOld also keeps the hero's
    // level and skill points from before. False when cut short, with the hero unchanged.
    bool readHeroProgress(MISocketBuffer* buffer, bool keepOld);
    // Items, gear crafts and the hero block of a fight settled already.
    void readSettledFight();
    // A fight the server fought becomes the current one, holding its loot.
    static void installServerFight(CCObject* level, int32_t mode, CCArray* loot);

private:
    int64_t m_expGained = 0;
    bool m_heroLevelUp = false;
    int32_t m_oldHeroLevel = 0;
    int32_t m_oldSkillPoints = 0;
};
