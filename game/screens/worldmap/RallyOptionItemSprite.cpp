/*
 * Builds one selectable waiting time from the durations list in GameData and reports a touch by
 * its index. create sizes the tile against its parent and then lets init fill it, with iconOf and
 * durationText turning the milliseconds into a picture and a caption. A touch goes to the parent
 * popup's chooseOption, so the tile must stay a direct child of a RallyOptionPopupLayer.
 */
#include "screens/worldmap/RallyOptionItemSprite.h"

#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "screens/worldmap/MarchScreenParts.h"
#include "screens/worldmap/RallyOptionPopupLayer.h"

namespace {

constexpr int64_t kHour = 3600000;
constexpr int64_t kMinute = 60000;

}  // namespace

RallyOptionItemSprite* RallyOptionItemSprite::create(int32_t index, const CCRect& relativeRect, int touchPriority,
                                                     CCNode* parent)
{
    auto* tile = new RallyOptionItemSprite(index);
    // The size and the touch priority must be set before init, which measures the icon against the
    // tile and hands the priority to its menu.
    coverRelativeRect(tile, relativeRect, parent);
    tile->setAnchorPoint(CCPoint(0.5f, 0.5f));
    parent->addChild(tile);
    tile->setTouchPriority(touchPriority);
    tile->init();
    tile->autorelease();
    return tile;
}

const char* RallyOptionItemSprite::iconOf(int64_t duration)
{
    if (duration == 0) return "bg_rally_duration_none.png";
    return duration < kHour ? "bg_rally_duration_minute.png" : "bg_rally_duration_hour.png";
}

// Whole units only, the remainder is dropped: 300000 gives 5 minutes, and 5400000, an hour and a
// half, gives 1 hour.
std::string RallyOptionItemSprite::durationText(int64_t duration)
{
    if (duration == 0) return getString("attack_immediately");
    const std::string wait = duration >= kHour
                                 ? safeFormat("%lld %s", static_cast<long long>(duration / kHour), getString("hour"))
                                 : safeFormat("%lld %s", static_cast<long long>(duration / kMinute), getString("minute"));
    return safeFormat("%s %s", getString("rally"), wait.c_str());
}

bool RallyOptionItemSprite::init()
{
    // The index is not checked here, so it must lie within the durations list.
    const int64_t duration = GameData::sharedGameData()->getWarRallyDuration()[m_index];
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1, 1), CCRect(48, 0, 86, 89), this, 1);
    const float iconWidth = imageWidthRatio("frame_quality_0.png", 0.575f, this);
    // The icon spans 0.3375 to 0.9125 of the tile's height and the caption below spans 0.0875 to
    // 0.3375, so the two meet without overlapping. Changing one height means moving the other.
    const CCRect icon(0.5f, 0.625f, iconWidth, 0.575f);
    MISprite::create(iconOf(duration), icon, this, 1);
    MISprite::create("frame_quality_0.png", icon, this, 1);
    MarchScreen::addLabel(durationText(duration).c_str(), 0.1375f, CCRect(0.5f, 0.2125f, 1, 0.25f), this, 1,
                          ccColor3B{95, 78, 60});
    MIMenuItemImage* button = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 1), this,
                                                      this, menu_selector(RallyOptionItemSprite::onTouched));
    addMenuWithItems(this, getTouchPriority(), button, nullptr);
    return true;
}

void RallyOptionItemSprite::onTouched(CCObject*)
{
    static_cast<RallyOptionPopupLayer*>(getParent())->chooseOption(m_index);
}
