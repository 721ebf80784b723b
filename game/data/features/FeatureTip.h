#pragma once

#include "core/CCObject.h"

class CCString;
class FeaturePointer;
class TiXmlElement;

// One overlay of a tip sequence: its text, where it stands and an optional pointer.
class FeatureTip : public CCObject
{
public:
    FeatureTip() = default;
    ~FeatureTip() override;

    // "text", "pos_x" and "pos_y" are required (logged as "FeatureTip failed to init"); a
    // "feature_pointer" child becomes the pointer (a later one replaces an earlier one), and a
    // failing one fails the tip.
    bool initWithXml(const TiXmlElement* element);

    // As written in the file; null until read.
    virtual CCString* getText() const { return m_text; }
    virtual float getPosX() const { return m_posX; }
    virtual float getPosY() const { return m_posY; }
    // Null when the tip has none.
    virtual FeaturePointer* getPointer() const { return m_pointer; }

private:
    CCString* m_text = nullptr;
    float m_posX = 0;
    float m_posY = 0;
    FeaturePointer* m_pointer = nullptr;
};
