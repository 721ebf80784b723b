#pragma once

#include "core/CCObject.h"
#include "core/math/ccTypes.h"

class CCString;
class TiXmlElement;

// A heading of a help topic.
class HelpItemTitle : public CCObject
{
public:
    HelpItemTitle() = default;
    ~HelpItemTitle() override;

    // "content" is required; false, logged as "Help failed to init", without it.
    bool initWithXml(const TiXmlElement* element);

    // Null until read.
    virtual CCString* getText() const { return m_text; }
    virtual ccColor3B getColor() const { return m_color; }
    virtual void setColor(ccColor3B color) { m_color = color; }
    // A fraction of the parent's height.
    virtual float getFontSize() const { return m_fontSize; }
    virtual void setFontSize(float size) { m_fontSize = size; }

private:
    CCString* m_text = nullptr;
    ccColor3B m_color{255, 255, 255};
    float m_fontSize = 0.04896f;
};
