#pragma once

#include <cstdint>

#include "core/CCObject.h"

class TiXmlElement;

// One element of the skill tree's layout; the plain class is a junction node. Positions are
// fractions of the skill page's width and height.
class HeroSkillGraph : public CCObject
{
public:
    static constexpr int32_t kNode = 0;
    static constexpr int32_t kLine = 1;
    static constexpr int32_t kSkill = 2;

    HeroSkillGraph() = default;

    // "pos_x" and "pos_y", both required; false (logged as "HeroSkillGrap failed to init")
    // otherwise.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getType() const { return m_type; }
    virtual void setType(int32_t type) { m_type = type; }
    virtual float getPosX() const { return m_posX; }
    virtual float getPosY() const { return m_posY; }

private:
    int32_t m_type = -1;
    float m_posX = 0.0f;
    float m_posY = 0.0f;
};

// A new node, line or skill by the element's "type" ("node", "line", "skill"), owned by the
// caller; null (logged) when the type is missing or unknown or an attribute is missing.
HeroSkillGraph* createHeroSkillGraph(const TiXmlElement* element);
