#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class TiXmlElement;

// A kind of lair on the world map: its texts, picture and how often it can be cleared.
class MapLair : public CCObject
{
public:
    MapLair() = default;
    ~MapLair() override;

    // "id", "name_res_id", "description_res_id", "image" and "clear_times_max", all required.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getId() const { return m_id; }
    virtual CCString* getName() const { return m_name; }
    virtual CCString* getDescription() const { return m_description; }
    virtual CCString* getImage() const { return m_image; }
    virtual int32_t getClearTimesMax() const { return m_clearTimesMax; }

private:
    int32_t m_id = -1;
    CCString* m_name = nullptr;
    CCString* m_description = nullptr;
    CCString* m_image = nullptr;
    int32_t m_clearTimesMax = 0;
};
