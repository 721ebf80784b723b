/*
 * Reads one enemy record; the result is checked once after all fields, and the destructor releases
 * whichever strings were set.
 */
#include "data/CampaignEnemy.h"

#include "core/CCString.h"
#include "data/DataRecordReader.h"

CampaignEnemy::~CampaignEnemy()
{
    for (CCString* text : {m_name, m_image})
        if (text != nullptr) text->release();
}

bool CampaignEnemy::initWithXml(const TiXmlElement* element)
{
    DataRecordReader r(element, "CampaignEnemy");
    r.integer("id", &m_id);
    r.resourceText("name_res_id", &m_name);
    r.text("image", &m_image);
    return r.ok();
}
