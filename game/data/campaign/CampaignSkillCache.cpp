/*
 * Loads the player's and the enemies' campaign skills from one XML document into two arrays and
 * finds them by id. One pass over the root's children sorts the records by element name, so both
 * kinds may be mixed in the file. The destructor and each load that opens its document go through
 * unload, which drops both arrays together.
 */
#include "data/campaign/CampaignSkillCache.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "data/DataRecords.h"
#include "data/campaign/CampaignEnemySkill.h"
#include "data/campaign/CampaignSkill.h"

namespace {

const char* const kLogText = "CampaignSkill";

}  // namespace

CampaignSkillCache::~CampaignSkillCache()
{
    unload();
}

int CampaignSkillCache::load()
{
    DataRecords::Document document;
    const TiXmlElement* root = DataRecords::openRoot("campaign_skill.xml", kLogText, &document);
    if (root == nullptr) return 0;
    // The old arrays go only after the document has opened; dropping them earlier would lose the
    // held skills on a failed open.
    unload();
    m_campaignSkills = RecordReader::newArray();
    m_campaignEnemySkills = RecordReader::newArray();
    for (const TiXmlElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        bool ok = true;
        if (std::strcmp(element->Value(), "campaign_skill") == 0) {
            ok = RecordReader::readChild<CampaignSkill>(element, m_campaignSkills, kLogText);
        } else if (std::strcmp(element->Value(), "campaign_enemy_skill") == 0) {
            ok = RecordReader::readChild<CampaignEnemySkill>(element, m_campaignEnemySkills, kLogText);
        }
        // An element of another name leaves ok true and is skipped, while a bad record of either
        // kind ends the whole load.
        if (!ok) return 0;
    }
    return 1;
}

void CampaignSkillCache::unload()
{
    RecordReader::drop(&m_campaignSkills);
    RecordReader::drop(&m_campaignEnemySkills);
}

CampaignSkill* CampaignSkillCache::getCampaignSkill(int32_t id) const
{
    return RecordReader::findById<CampaignSkill>(m_campaignSkills, id);
}

CampaignEnemySkill* CampaignSkillCache::getCampaignEnemySkill(int32_t id) const
{
    return RecordReader::findById<CampaignEnemySkill>(m_campaignEnemySkills, id);
}

CCArray* CampaignSkillCache::createSkillIdList()
{
    CCArray* ids = CCArray::create();
    for (int id : {4, 6, 7, 8, 14, 20, 21}) ids->addObject(CCInteger::create(id));
    return ids;
}
