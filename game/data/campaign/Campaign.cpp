/*
 * Reads a campaign with its rewards and levels, and sizes its image against the limits held by the
 * campaign cache. The campaign owns its levels while each level is given a link back to it, so the
 * link is set during reading and cleared in the destructor.
 */
#include "data/campaign/Campaign.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "data/RecordReader.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/Level.h"
#include "framework/MIUtils.h"

Campaign::Campaign() : m_rewards(RecordReader::newArray()), m_levels(RecordReader::newArray()) {}

Campaign::~Campaign()
{
    // A level held elsewhere can outlive the campaign, so the links are cleared before the array
    // is released.
    for (unsigned int i = 0; i < m_levels->count(); ++i)
        static_cast<Level*>(m_levels->objectAtIndex(i))->setCampaign(nullptr);
    for (CCString* text : {m_name, m_image})
        if (text != nullptr) text->release();
    m_rewards->release();
    m_levels->release();
}

bool Campaign::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "Campaign");
    r.integer("id", &m_id);
    r.stringResource("name_res_id", &m_name);
    r.real("pos_x", &m_posX);
    r.real("pos_y", &m_posY);
    r.string("image", &m_image);
    r.integer("level_image_index", &m_levelImageIndex);
    // The children are read only when all the attributes were found.
    if (!r.ok()) return false;
    RecordReader::readRewards(element, "campaign_reward", m_rewards);
    return RecordReader::readChildren<Level>(element, "level", m_levels, "Campaign", [this](Level* level) {
        level->setCampaign(this);
        return true;
    });
}

int32_t Campaign::getMaxStars() const
{
    return 3 * static_cast<int32_t>(m_levels->count());
}

CCSize Campaign::getImageSize(CCNode* parent) const
{
    CampaignCache* cache = CampaignCache::sharedCampaignCache();
    if (m_image == nullptr) return CCSize(0, 0);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(m_image->getCString());
    // The pixel height is 0 while the cache is unloaded, and it is the divisor below.
    if (texture == nullptr || parent == nullptr || cache->getImagePixelHeightMax() <= 0) return CCSize(0, 0);
    // With a greatest height of 0.5 for 200 pixels, a texture 100 high gets 0.5 * 100 / 200 =
    // 0.25.
    const float height = cache->getImageHeightMax() * texture->getContentSize().height /
                         static_cast<float>(cache->getImagePixelHeightMax());
    return CCSize(imageWidthRatio(m_image->getCString(), height, parent), height);
}
