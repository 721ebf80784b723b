#pragma once

#include "core/CCObject.h"

class TiXmlElement;

// Where a feature tip's pointing hand stands.
class FeaturePointer : public CCObject
{
public:
    // "pos_x" and "pos_y" are required; false, logged as "FeaturePointer failed to init",
    // without one. A value that is not a number reads as 0.
    bool initWithXml(const TiXmlElement* element);

    virtual float getPosX() const { return m_posX; }
    virtual float getPosY() const { return m_posY; }

private:
    float m_posX = 0;
    float m_posY = 0;
};
