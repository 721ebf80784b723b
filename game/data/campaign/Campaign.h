#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "core/math/CCGeometry.h"

class CCArray;
class CCNode;
class CCString;
class TiXmlElement;

// A campaign of the campaign map: its place and picture, the rewards of its star chests and
// its chain of levels.
class Campaign : public CCObject
{
public:
    Campaign();
    // Its levels no longer name it.
    ~Campaign() override;

    // "id", "name_res_id", "pos_x", "pos_y", "image" and "level_image_index", all required, then
    // the "campaign_reward" and "level" children.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getId() const { return m_id; }
    virtual CCString* getName() const { return m_name; }
    virtual float getPosX() const { return m_posX; }
    virtual float getPosY() const { return m_posY; }
    virtual CCString* getImage() const { return m_image; }
    virtual int32_t getLevelImageIndex() const { return m_levelImageIndex; }
    virtual CCArray* getRewards() const { return m_rewards; }
    virtual CCArray* getLevels() const { return m_levels; }

    // Three stars a level.
    int32_t getMaxStars() const;
    // The image's size in fractions of the parent, its height scaled from the tallest campaign
    // image's; zero when the texture is not loaded or the cache gives no pixel height.
    CCSize getImageSize(CCNode* parent) const;

private:
    int32_t m_id = -1;
    CCString* m_name = nullptr;
    float m_posX = 0;
    float m_posY = 0;
    CCString* m_image = nullptr;
    int32_t m_levelImageIndex = -1;
    CCArray* m_rewards;
    CCArray* m_levels;
};
