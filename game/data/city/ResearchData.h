#pragma once

#include <cstdint>

#include "core/CCObject.h"

class MISocketBuffer;
class Research;
class ResearchLevel;

// One of the player's researches: the research and the level reached (0 = not studied yet).
class ResearchData : public CCObject
{
public:
    ~ResearchData() override;

    // Null when the server named a research the table does not hold.
    virtual Research* getResearch() const { return m_research; }
    virtual int32_t getLevel() const { return m_level; }
    virtual void setLevel(int32_t level) { m_level = level; }

    // The research id and level; an unknown id leaves no research.
    void readFromBuffer(MISocketBuffer* buffer);
    // The research's entry for the level, or null when not studied or past its levels.
    ResearchLevel* getCurrentLevel() const;
    // The research's number of levels; 0 without a research.
    int32_t getMaxLevel() const;

private:
    Research* m_research = nullptr;
    int32_t m_level = 1;
};
