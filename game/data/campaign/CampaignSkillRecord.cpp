/*
 * Reads the attributes common to both kinds of campaign skill and builds their description text. A
 * subclass scales the param as it needs and passes it to describeAsShown, which turns the show
 * flags into two booleans for describe.
 */
#include "data/campaign/CampaignSkillRecord.h"

#include "core/CCString.h"
#include "data/RecordReader.h"
#include "framework/MISafeFormat.h"

CampaignSkillRecord::~CampaignSkillRecord()
{
    for (CCString* text : {m_name, m_image, m_description})
        if (text != nullptr) text->release();
}

bool CampaignSkillRecord::read(const TiXmlElement* element, CCString** thumbnail)
{
    RecordReader r(element, "CampaignSkill");
    r.integer("id", &m_id);
    r.stringResource("name_res_id", &m_name);
    r.string("image", &m_image);
    if (thumbnail != nullptr) r.string("thumbnail", thumbnail);
    r.stringResource("description_res_id", &m_description);
    r.integer("param", &m_param);
    r.integer("chance", &m_chance);
    r.integer("show_param", &m_showParam);
    r.integer("show_chance", &m_showChance);
    return r.ok();
}

std::string CampaignSkillRecord::describe(bool showChance, bool showParam, int32_t param) const
{
    const char* text = m_description->getCString();
    // The chance is passed before the param, so a format showing both must place them in that
    // order.
    if (showChance && showParam) return safeFormat(text, m_chance, param);
    if (showChance) return safeFormat(text, m_chance);
    if (showParam) return safeFormat(text, param);
    return text;
}

std::string CampaignSkillRecord::describeAsShown(int32_t param) const
{
    // A flag other than 0 or 1 hides both values: with m_showParam 2 and m_showChance 1, both
    // booleans come out false.
    const bool chance = m_showChance == 1 && (m_showParam == 0 || m_showParam == 1);
    const bool shownParam = m_showParam == 1 && (m_showChance == 0 || m_showChance == 1);
    return describe(chance, shownParam, param);
}
