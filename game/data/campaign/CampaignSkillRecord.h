#pragma once

#include <cstdint>
#include <string>

#include "core/CCObject.h"

class CCString;
class TiXmlElement;

// What the player's campaign skills and the enemies' skills share: a row of
// "campaign_skill.xml" with a value, a chance and a description format.
class CampaignSkillRecord : public CCObject
{
public:
    ~CampaignSkillRecord() override;

    virtual int32_t getId() const { return m_id; }
    virtual CCString* getName() const { return m_name; }
    virtual CCString* getImage() const { return m_image; }
    // A printf format the description fills with the shown values.
    virtual CCString* getDescriptionFormat() const { return m_description; }
    virtual int32_t getParam() const { return m_param; }
    virtual int32_t getChance() const { return m_chance; }
    virtual int32_t getShowParam() const { return m_showParam; }
    virtual int32_t getShowChance() const { return m_showChance; }

protected:
    CampaignSkillRecord() = default;

    // "id", "name_res_id", "image", then "thumbnail" when a field is given for it, then
    // "description_res_id", "param", "chance", "show_param" and "show_chance", all required.
    bool read(const TiXmlElement* element, CCString** thumbnail);
    // The format filled with the chance when showChance, then the param when showParam; neither
    // gives the format unchanged. A format that does not take exactly those values is shown as it
    // stands.
    std::string describe(bool showChance, bool showParam, int32_t param) const;
    // By the show flags: (1, 0) the chance, (1, 1) the chance and the param, (0, 1) the param;
    // any other pair of values the format unchanged.
    std::string describeAsShown(int32_t param) const;

private:
    int32_t m_id = -1;
    CCString* m_name = nullptr;
    CCString* m_image = nullptr;
    CCString* m_description = nullptr;
    int32_t m_param = -1;
    int32_t m_chance = 0;
    int32_t m_showParam = 0;
    int32_t m_showChance = 0;
};
