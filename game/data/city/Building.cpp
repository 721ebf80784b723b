/*
 * Reads one city building with its effects and upgrade levels, and works out how large its picture
 * is drawn. Attributes come first, then effects, then levels; a missing attribute or bad level
 * fails the building. The picture's size is scaled by maximum heights taken from the shared
 * BuildingCache, so buildings keep their relative heights.
 */
#include "data/city/Building.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "data/DataRecords.h"
#include "data/RecordReader.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingLevel.h"
#include "framework/MIUtils.h"
#include "framework/effects/GfxEffectParam.h"

namespace {

bool fail()
{
    CCLog("%s failed to init", "Buildings");
    return false;
}

void releaseText(CCString* string)
{
    if (string != nullptr) string->release();
}

}  // namespace

// Both arrays exist from construction on, so the destructor can release them without a null check
// even if initWithXml failed.
Building::Building() : m_gfxEffectParams(new CCArray()), m_levels(new CCArray()) {}

Building::~Building()
{
    for (CCString* string : {m_name, m_shadowImage, m_image, m_nameImage, m_notBuildImage})
        releaseText(string);
    m_gfxEffectParams->release();
    m_levels->release();
}

bool Building::initWithXml(const TiXmlElement* element)
{
    // The reader gets no log text here; fail() logs for the attributes.
    RecordReader attributes(element, nullptr);
    attributes.integer("id", &m_id)
        .real("pos_x", &m_posX)
        .real("pos_y", &m_posY)
        .real("name_pos_y", &m_namePosY)
        .real("not_build_name_pos_y", &m_notBuildNamePosY)
        .real("not_build_image_pos_y", &m_notBuildImagePosY)
        .integer("z_order", &m_zOrder)
        .stringResource("name_res_id", &m_name)
        .string("image", &m_image)
        .string("name_image", &m_nameImage)
        .string("shadow_image", &m_shadowImage)
        .string("not_build_image", &m_notBuildImage)
        .real("not_build_height", &m_notBuildHeight)
        .integer("unlock_level", &m_unlockLevel);
    if (!attributes.ok()) return fail();
    // A rejected effect is left out (its reader logs why); the building stands without it.
    for (const TiXmlElement* child = element->FirstChildElement("gfx_effect_param"); child != nullptr;
         child = child->NextSiblingElement("gfx_effect_param")) {
        if (GfxEffectParam* param = GfxEffectParam::createFromXml(child)) {
            m_gfxEffectParams->addObject(param);
            // The array keeps its own reference, so the one from createFromXml is given up.
            param->release();
        }
    }
    return RecordReader::readChildren<BuildingLevel>(element, "building_level", m_levels, "Buildings");
}

const char* Building::getImageName() const
{
    // Needs a successful initWithXml first, as m_image is null until it is read.
    return m_image->getCString();
}

CCSize Building::getRelativeImageSize(CCNode* parent) const
{
    BuildingCache* cache = BuildingCache::sharedBuildingCache();
    // This only looks in the texture cache and loads nothing, so the picture must have been loaded
    // before to get a size.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(getImageName());
    // A downloaded file may give no tallest height to divide by: no size, as for a picture not loaded.
    if (texture == nullptr || cache->getImageHeightMax() <= 0) return CCSize(0, 0);
    // The picture's share of the tallest image is applied to the tallest drawn height: with a
    // build maximum of 200, an image maximum of 400 and a texture 100 high, the result is 200 *
    // 100 / 400 = 50.
    const float height = cache->getBuildHeightMax() * texture->getContentSize().height /
                         static_cast<float>(cache->getImageHeightMax());
    // The width is derived from the height just computed, so the height must come first.
    return CCSize(imageWidthRatio(getImageName(), height, parent), height);
}

Effect* Building::findEffectAtLevel(int32_t levelIndex, const Effect* effect) const
{
    return UpgradeLevel::findEffectAtLevel(m_levels, levelIndex, effect);
}
