#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "core/math/CCGeometry.h"

class BuildingLevel;
class CCArray;
class CCNode;
class CCString;
class Effect;
class TiXmlElement;

// One "building" of "buildings.xml": where and how the city draws it, and its levels (entry i is
// level i + 1).
class Building : public CCObject
{
public:
    Building();
    ~Building() override;

    // Every attribute is required; a failing level fails the building.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getId() const { return m_id; }
    virtual void setId(int32_t id) { m_id = id; }
    virtual float getPosX() const { return m_posX; }
    virtual float getPosY() const { return m_posY; }
    virtual float getNamePosY() const { return m_namePosY; }
    virtual float getNotBuildNamePosY() const { return m_notBuildNamePosY; }
    virtual float getNotBuildImagePosY() const { return m_notBuildImagePosY; }
    virtual int32_t getZOrder() const { return m_zOrder; }
    virtual void setZOrder(int32_t zOrder) { m_zOrder = zOrder; }
    // The display name, looked up when the file was read.
    virtual CCString* getName() const { return m_name; }
    virtual CCString* getShadowImage() const { return m_shadowImage; }
    virtual CCString* getImage() const { return m_image; }
    virtual CCString* getNameImage() const { return m_nameImage; }
    virtual CCString* getNotBuildImage() const { return m_notBuildImage; }
    virtual float getNotBuildHeight() const { return m_notBuildHeight; }
    virtual int32_t getUnlockLevel() const { return m_unlockLevel; }
    // The graphic effects drawn on the building, file order.
    virtual CCArray* getGfxEffectParams() const { return m_gfxEffectParams; }
    virtual CCArray* getLevels() const { return m_levels; }

    const char* getImageName() const;
    // The image's size in fractions of the parent, at the scale where the tallest building image
    // takes the cache's build height; zero when the image is not loaded.
    CCSize getRelativeImageSize(CCNode* parent) const;
    // The first effect of levels[levelIndex] of the given effect's type; null outside the levels.
    Effect* findEffectAtLevel(int32_t levelIndex, const Effect* effect) const;

private:
    int32_t m_id = -1;
    float m_posX = 0;
    float m_posY = 0;
    float m_namePosY = 0;
    float m_notBuildNamePosY = 0;
    float m_notBuildImagePosY = 0;
    int32_t m_zOrder = 0;
    CCString* m_name = nullptr;
    CCString* m_shadowImage = nullptr;
    CCString* m_image = nullptr;
    CCString* m_nameImage = nullptr;
    CCString* m_notBuildImage = nullptr;
    float m_notBuildHeight = 0;
    int32_t m_unlockLevel = 0;
    CCArray* m_gfxEffectParams;
    CCArray* m_levels;
};
