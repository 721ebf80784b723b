#pragma once

#include <string>

#include "core/CCObject.h"
#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"
#include "scene/CCNode.h"

class MIEffect;
class TiXmlElement;

// What a data file says about one decoration of a node: the kind of effect, its z-order and the
// kind's values. The node's screen asks it to create the effect.
class GfxEffectParam : public CCObject
{
public:
    enum Type { kAnimation = 0, kRotate = 1, kShift = 2, kStarShine = 3, kFade = 4 };

    // The parameter object of a "gfx_effect_param" element with one reference owned by the caller,
    // or null (logged) when the kind is missing or unknown or a value is missing or out of range.
    static GfxEffectParam* createFromXml(const TiXmlElement* element);

    // Reads the kind's attributes; false at the first one missing or out of range.
    virtual bool initWithXml(const TiXmlElement* element) = 0;
    // The kind's effect, added to the parent at the stored z-order and playing.
    MIEffect* createEffect(CCNode* parent);

    virtual int getType() const { return m_type; }
    virtual void setType(int type) { m_type = type; }
    virtual int getZOrder() const { return m_zOrder; }
    virtual void setZOrder(int zOrder) { m_zOrder = zOrder; }

protected:
    explicit GfxEffectParam(int type) : m_type(type) {}

    virtual MIEffect* createKindEffect(CCNode* parent) = 0;

    // The base part: "z_order", which may be missing (logged, 0 kept).
    void readZOrder(const TiXmlElement* element);
    // Each logs the class's "failed to init" line when the value is missing or out of range.
    static bool readText(const TiXmlElement* element, const char* name, const char* owner, std::string* value);
    static bool readInt(const TiXmlElement* element, const char* name, const char* owner, int max, int* value);
    static bool readReal(const TiXmlElement* element, const char* name, const char* owner, float* value);
    // Four reals: x, y, width, height.
    static bool readBounds(const TiXmlElement* element, const char* owner, CCRect* value);
    // Two reals: x, y.
    static bool readPoint(const TiXmlElement* element, const char* name, const char* owner, CCPoint* value);
    // Three integers 0-255: red, green, blue.
    static bool readColor(const TiXmlElement* element, const char* name, const char* owner, ccColor3B* value);
    // The "%s failed to init" line of a class; false.
    static bool failed(const char* owner);

    // The most sprites a count from a data file may make.
    static constexpr int kMaxCount = 1000;

private:
    int m_type;
    int m_zOrder = 0;
};
