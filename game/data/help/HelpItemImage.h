#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class TiXmlElement;

// A picture of a help topic.
class HelpItemImage : public CCObject
{
public:
    HelpItemImage() = default;
    ~HelpItemImage() override;

    // "image_name" is required; false, logged as "Help failed to init", without it.
    bool initWithXml(const TiXmlElement* element);

    // Null until read.
    virtual CCString* getImageName() const { return m_imageName; }
    // 1 centres the picture; 0 and 2 put it at either side.
    virtual int32_t getAlignment() const { return m_alignment; }
    virtual void setAlignment(int32_t alignment) { m_alignment = alignment; }
    virtual float getScale() const { return m_scale; }
    virtual void setScale(float scale) { m_scale = scale; }

private:
    CCString* m_imageName = nullptr;
    int32_t m_alignment = 1;
    float m_scale = 0.8f;
};
