/*
 * Turns an XML element into a parameter object, and that object into a playing effect. The "type"
 * attribute selects the subclass, whose initWithXml pulls its values through the read helpers;
 * these share two number parsers and one failure log line. A false from any required value travels
 * back to createFromXml, which drops the object. Later createEffect lets the subclass build the
 * effect and adds the z-order common to all kinds.
 */
#include "framework/effects/GfxEffectParam.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/CCLog.h"
#include "framework/effects/GfxEffectAnimationParam.h"
#include "framework/effects/GfxEffectFadeParam.h"
#include "framework/effects/GfxEffectRotateParam.h"
#include "framework/effects/GfxEffectShiftParam.h"
#include "framework/effects/GfxEffectStarShineParam.h"
#include "framework/effects/MIEffect.h"

namespace {

// The first count comma-separated numbers, as a scanf of "%f,%f,..." reads them: what follows
// them is not looked at. Each must be finite (a NaN or infinite size or time is no picture).
bool parseReals(const char* text, float* values, int count)
{
    const char* cursor = text;
    for (int i = 0; i < count; ++i) {
        // The comma must follow the previous number directly, but strtof skips blanks before the
        // next one: "1, 2" is read and "1 ,2" is refused.
        if (i > 0) {
            if (*cursor != ',') return false;
            ++cursor;
        }
        char* end = nullptr;
        // strtof sets errno on a range error but does not clear it on success, so an old ERANGE
        // would otherwise refuse a good number.
        errno = 0;
        const float value = std::strtof(cursor, &end);
        // An unmoved end means no digits were found. The finite test is needed because strtof also
        // accepts "nan" and "inf" as text.
        if (end == cursor || errno == ERANGE || !std::isfinite(value)) return false;
        // Numbers before a bad one are already stored when the parse fails, so the callers read
        // into locals and copy only a complete result.
        values[i] = value;
        cursor = end;
    }
    return true;
}

// The leading whole number, as "%d" reads it; one past the int range is refused (its conversion
// is undefined).
bool parseInt(const char* text, int* value)
{
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    // Where long is wider than int, 2147483648 converts without ERANGE and is caught by the
    // comparison. Text after the number is ignored, so "12px" gives 12.
    if (end == text || errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
    *value = static_cast<int>(number);
    return true;
}

}  // namespace

GfxEffectParam* GfxEffectParam::createFromXml(const TiXmlElement* element)
{
    const char* type = element->Attribute("type");
    if (type == nullptr) {
        CCLog("no gfx effect type!!");
        return nullptr;
    }
    GfxEffectParam* param = nullptr;
    // The match is exact and case-sensitive: "Fade" counts as an unknown kind.
    if (std::strcmp(type, "star_shine") == 0) {
        param = new GfxEffectStarShineParam();
    } else if (std::strcmp(type, "rotate") == 0) {
        param = new GfxEffectRotateParam();
    } else if (std::strcmp(type, "animation") == 0) {
        param = new GfxEffectAnimationParam();
    } else if (std::strcmp(type, "fade") == 0) {
        param = new GfxEffectFadeParam();
    } else if (std::strcmp(type, "shift") == 0) {
        param = new GfxEffectShiftParam();
    } else {
        CCLog("wrong gfx effect type!!");
        return nullptr;
    }
    // On failure the reference from new is the only one, so release destroys the half-filled
    // object; on success that same reference passes to the caller.
    if (!param->initWithXml(element)) {
        param->release();
        return nullptr;
    }
    return param;
}

MIEffect* GfxEffectParam::createEffect(CCNode* parent)
{
    MIEffect* effect = createKindEffect(parent);
    // The kinds' create functions take no z-order, so it is set here, once the effect has been
    // made.
    effect->setZOrder(m_zOrder);
    return effect;
}

void GfxEffectParam::readZOrder(const TiXmlElement* element)
{
    int zOrder = 0;
    const char* text = element->Attribute("z_order");
    if (text == nullptr || !parseInt(text, &zOrder)) {
        // The false result is dropped on purpose of the flow: a missing or unreadable z-order
        // costs a log line, not the effect.
        failed("GfxEffectParam");
        zOrder = 0;
    }
    m_zOrder = zOrder;
}

bool GfxEffectParam::readText(const TiXmlElement* element, const char* name, const char* owner,
                              std::string* value)
{
    const char* text = element->Attribute(name);
    // Only a missing attribute fails; an empty one is accepted as empty text.
    if (text == nullptr) {
        return failed(owner);
    }
    *value = text;
    return true;
}

bool GfxEffectParam::readInt(const TiXmlElement* element, const char* name, const char* owner, int max, int* value)
{
    const char* text = element->Attribute(name);
    int read = 0;
    // The limit is inclusive, and the output is untouched on failure.
    if (text == nullptr || !parseInt(text, &read) || read > max) {
        return failed(owner);
    }
    *value = read;
    return true;
}

bool GfxEffectParam::readReal(const TiXmlElement* element, const char* name, const char* owner, float* value)
{
    const char* text = element->Attribute(name);
    float read = 0;
    // One number is read, so "0.5,9" gives 0.5.
    if (text == nullptr || !parseReals(text, &read, 1)) {
        return failed(owner);
    }
    *value = read;
    return true;
}

bool GfxEffectParam::readBounds(const TiXmlElement* element, const char* owner, CCRect* value)
{
    const char* text = element->Attribute("bounds");
    float numbers[4] = {};
    // All four numbers are needed: "0.5,0.5,1" fails at the missing third comma, and the caller's
    // rectangle stays as it was.
    if (text == nullptr || !parseReals(text, numbers, 4)) {
        return failed(owner);
    }
    *value = CCRect(numbers[0], numbers[1], numbers[2], numbers[3]);
    return true;
}

bool GfxEffectParam::readPoint(const TiXmlElement* element, const char* name, const char* owner, CCPoint* value)
{
    const char* text = element->Attribute(name);
    float numbers[2] = {};
    // A further number is ignored: "3,4,5" gives the point 3, 4.
    if (text == nullptr || !parseReals(text, numbers, 2)) {
        return failed(owner);
    }
    *value = CCPoint(numbers[0], numbers[1]);
    return true;
}

bool GfxEffectParam::readColor(const TiXmlElement* element, const char* name, const char* owner,
                               ccColor3B* value)
{
    const char* text = element->Attribute(name);
    float numbers[3] = {};
    // The null test comes first because both following calls read the text. The search covers the
    // whole attribute, so "255.0,0,0" is refused even though its value is whole.
    bool whole = text != nullptr && parseReals(text, numbers, 3) && std::strchr(text, '.') == nullptr;
    // Checked before the casts below, since a float outside 0 to 255 does not fit the byte: 255
    // passes, 256 and -1 do not.
    for (float n : numbers) whole = whole && n >= 0 && n <= 255;
    if (!whole) {
        return failed(owner);
    }
    *value = ccColor3B{static_cast<GLubyte>(numbers[0]), static_cast<GLubyte>(numbers[1]),
                       static_cast<GLubyte>(numbers[2])};
    return true;
}

// Returns false so that a reader can log and fail in one return statement.
bool GfxEffectParam::failed(const char* owner)
{
    CCLog("%s failed to init", owner);
    return false;
}
