#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class TiXmlElement;

// A kind of scroll found on the tiles of a campaign fight.
class Scroll : public CCObject
{
public:
    Scroll() = default;
    ~Scroll() override;

    // "id", "image" and "description_res_id", all required.
    bool initWithXml(const TiXmlElement* element);

    virtual int32_t getId() const { return m_id; }
    virtual CCString* getImage() const { return m_image; }
    // A printf format the scroll's values fill.
    virtual CCString* getDescriptionFormat() const { return m_description; }

private:
    int32_t m_id = -1;
    CCString* m_image = nullptr;
    CCString* m_description = nullptr;
};
