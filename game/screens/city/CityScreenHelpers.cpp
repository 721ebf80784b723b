#include "screens/city/CityScreenHelpers.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/FeatureTipGroup.h"
#include "data/FeatureUnlockCache.h"
#include "data/StringResCache.h"
#include "data/Troop.h"
#include "data/TroopCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MILayer.h"
#include "framework/ui/MINode.h"
#include "framework/ui/MISprite.h"
#include "screens/main/ScreenSeams.h"

namespace CityScreen {

std::string keyValue(const char* key, const std::string& value)
{
    return safeFormat("%s:%s", getString(key), value.c_str());
}

std::string clockText(int64_t millis)
{
    CCString* text = formatNumber(millis < 0 ? 0 : millis, 0, 0, 0);
    return text != nullptr ? text->getCString() : "";
}

MILabelTTF* label(const char* text, float font, const CCRect& rect, CCNode* parent, int hAlignment,
                  const ccColor3B& colour)
{
    MILabelTTF* created = MILabelTTF::create(text, font, rect, parent, 1, hAlignment, 1);
    if (created != nullptr) created->setColor(colour);
    return created;
}

void showFeatureTip(int32_t layerId, int32_t param)
{
    FeatureUnlockCache* cache = FeatureUnlockCache::sharedFeatureUnlockCache();
    FeatureTipGroup* group = cache != nullptr ? cache->findTriggeredTipGroup(layerId, param) : nullptr;
    if (group != nullptr) ScreenSeams::showFeatureTip(group->getId());
}

MILabelTTF* valueRow(CCNode* parent, const char* key, const char* icon, float nameEnd, float iconWidth, float y,
                     float height, float font)
{
    label(getString(key), font, CCRect(nameEnd - 0.5f, y, 1, height), parent, 2, kWhite);
    MISprite::create(icon, CCRect(nameEnd + iconWidth / 2, y, iconWidth, height), parent, 1);
    return label("", font, CCRect(nameEnd + iconWidth + 0.5f, y, 1, height), parent, 0, kWhite);
}

void placePage(CCNode* page, int touchPriority, const CCRect& relativeRect, CCNode* parent)
{
    if (auto* node = dynamic_cast<MINode*>(page)) node->setTouchPriority(touchPriority);
    if (parent != nullptr) {
        coverRelativeRect(page, relativeRect, parent);
        parent->addChild(page);
    }
    page->init();
    page->autorelease();
}

void placeFullSize(CCNode* layer, CCNode* parent)
{
    layer->setContentSize(parent->getContentSize());
    layer->setAnchorPoint(CCPoint(0.5f, 0.5f));
    layer->setPosition(CCPoint(parent->getContentSize().width / 2, parent->getContentSize().height / 2));
    parent->addChild(layer);
    layer->init();
    layer->autorelease();
}

void addTroopImages(MILayer* layer)
{
    TroopCache* cache = TroopCache::sharedTroopCache();
    CCArray* troops = cache != nullptr ? cache->getTroops() : nullptr;
    for (unsigned int i = 0; troops != nullptr && i < troops->count(); ++i) {
        auto* troop = dynamic_cast<Troop*>(troops->objectAtIndex(i));
        if (troop != nullptr && troop->getImage() != nullptr) layer->addImageResource(troop->getImage()->getCString(), false);
    }
}

void setText(MILabelTTF* label, const std::string& text)
{
    if (label != nullptr && text != label->getString()) label->setString(text.c_str());
}

}  // namespace CityScreen
