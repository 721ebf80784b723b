#pragma once

#include <cstdint>
#include <string>

#include "core/CCObject.h"

class PlayerLookup;
class TiXmlElement;

// One "prerequisite" of a building or research level: a building (type 0) or research (type 1)
// that must have reached a level. Prerequisites of one level with the same group number form a
// group, of which one met member is enough.
class BuildingPrerequisite : public CCObject
{
public:
    static constexpr int32_t kBuildLevel = 0;
    static constexpr int32_t kResearchLevel = 1;

    // "type", "param", "sub_param" and "group" are required; a type that is neither
    // "build_level" nor "research_level" is logged and kept as -1.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getType() const { return m_type; }
    virtual int32_t getParam() const { return m_param; }
    virtual int32_t getSubParam() const { return m_subParam; }
    virtual int32_t getGroup() const { return m_group; }

    // "name Lv3" of the required building or research (an unknown id gives an empty name); ""
    // for another type.
    std::string getText() const;
    // Whether the player's building or research has reached the level; never for another type.
    bool isSatisfied(const PlayerLookup& player) const;

private:
    int32_t m_type = -1;
    int32_t m_param = 0;
    int32_t m_subParam = 0;
    int32_t m_group = -1;
};
