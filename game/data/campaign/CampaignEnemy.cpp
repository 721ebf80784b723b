/*
 * Reads one enemy kind from XML and owns its two strings, which are released on destruction if
 * they were ever set.
 */
#include "data/campaign/CampaignEnemy.h"

#include "core/CCString.h"
#include "data/RecordReader.h"

CampaignEnemy::~CampaignEnemy()
{
    for (CCString* text : {m_name, m_image})
        if (text != nullptr) text->release();
}

bool CampaignEnemy::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "CampaignEnemy");
    r.integer("id", &m_id);
    r.stringResource("name_res_id", &m_name);
    r.string("image", &m_image);
    return r.ok();
}
