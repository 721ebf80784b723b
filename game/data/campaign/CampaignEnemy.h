#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class TiXmlElement;

// A kind of enemy of the campaign fights: its name and picture.
class CampaignEnemy : public CCObject
{
public:
    CampaignEnemy() = default;
    ~CampaignEnemy() override;

    // "id", "name_res_id" and "image", all required.
    bool initWithXml(const TiXmlElement* element);

    virtual int32_t getId() const { return m_id; }
    virtual CCString* getName() const { return m_name; }
    virtual CCString* getImage() const { return m_image; }

private:
    int32_t m_id = -1;
    CCString* m_name = nullptr;
    CCString* m_image = nullptr;
};
