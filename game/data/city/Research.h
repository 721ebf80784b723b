#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CCString;
class Effect;
class PlayerLookup;
class TiXmlElement;

// One "research" of "researches.xml": its name, image and levels (entry i is level i + 1).
class Research : public CCObject
{
public:
    Research();
    ~Research() override;

    // "id", "name_res_id" and "image" are required; a failing level fails the research.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getId() const { return m_id; }
    virtual void setId(int32_t id) { m_id = id; }
    virtual CCString* getName() const { return m_name; }
    virtual CCString* getImage() const { return m_image; }
    virtual CCArray* getLevels() const { return m_levels; }

    // Whether the player may study the level after the one reached: true at (or past) the top
    // level; otherwise every prerequisite group of the next level must be met.
    bool isNextLevelAvailable(const PlayerLookup& player) const;
    // The first effect of levels[levelIndex] of the given effect's type; null outside the levels.
    Effect* findEffectAtLevel(int32_t levelIndex, const Effect* effect) const;

private:
    int32_t m_id = -1;
    CCString* m_name = nullptr;
    CCString* m_image = nullptr;
    CCArray* m_levels;
};
