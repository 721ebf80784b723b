#pragma once

#include <string>

#include "data/campaign/CampaignSkillRecord.h"

// A skill an enemy of a campaign fight carries.
class CampaignEnemySkill : public CampaignSkillRecord
{
public:
    ~CampaignEnemySkill() override;

    // The shared attributes with "thumbnail"; false (logged as "CampaignSkill failed to init")
    // at the first missing one.
    bool initWithXml(const TiXmlElement* element) { return read(element, &m_thumbnail); }

    // The small picture drawn on an enemy that carries the skill; "" for none.
    virtual CCString* getThumbnail() const { return m_thumbnail; }

    // Skill 17 always shows its chance, skill 3 its whole param; the others as the campaign skills
    // do, the param divided by 10.
    std::string getDescription() const;

private:
    CCString* m_thumbnail = nullptr;
};
