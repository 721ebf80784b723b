/*
 * Runs the city's main layer. The constructor declares the music and the images, and the
 * background is made once the entering transition has finished. An action for the next entry can
 * be left beforehand through setEnterAction; it is kept outside any instance, because the layer
 * may not exist yet. While popups are up the background hides its buildings, and it shows them
 * again when the last one closes.
 */
#include "screens/city/MyCityMainLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/Building.h"
#include "data/BuildingCache.h"
#include "framework/MI.h"
#include "protocol/ProtocolBuildingLevelUp.h"
#include "screens/city/MyCityBackgroundLayer.h"
#include "screens/city/OpenBuildingPopup.h"

namespace {

// Shared by all instances of the layer; -1 stands for no action.
int32_t& enterKind()
{
    static int32_t kind = -1;
    return kind;
}

int32_t& enterValue()
{
    static int32_t value = -1;
    return value;
}

}  // namespace

MyCityMainLayer::MyCityMainLayer()
{
    setTag(kTag);
    addMusicResource("city.mp3", false);
    addImageResource("bg_1.png", false);
    addImageResource("bg_2.png", false);
    addImageResource("bg_empty.png", false);
    BuildingCache* cache = BuildingCache::sharedBuildingCache();
    CCArray* buildings = cache != nullptr ? cache->getBuildings() : nullptr;
    for (unsigned i = 0; buildings != nullptr && i < buildings->count(); ++i) {
        auto* building = dynamic_cast<Building*>(buildings->objectAtIndex(i));
        if (building == nullptr) continue;
        for (CCString* name : {building->getImage(), building->getNameImage(), building->getNotBuildImage(),
                               building->getShadowImage()}) {
            // A building need not have all four pictures; null and empty names are skipped.
            if (name != nullptr && name->length() > 0) addImageResource(name->getCString(), false);
        }
    }
}

MyCityMainLayer::~MyCityMainLayer()
{
    if (m_background != nullptr) m_background->release();
}

MyCityMainLayer* MyCityMainLayer::create()
{
    auto* layer = new MyCityMainLayer();
    layer->autorelease();
    return layer;
}

void MyCityMainLayer::setEnterAction(int32_t kind, int32_t value)
{
    // Only one action is kept: a second call before the layer is entered replaces the first.
    enterKind() = kind;
    enterValue() = value;
}

bool MyCityMainLayer::init()
{
    return BrennmarMainLayer::init();
}

void MyCityMainLayer::onEnterTransitionDidFinish()
{
    BrennmarMainLayer::onEnterTransitionDidFinish();
    // This callback can run again when the layer is entered anew; the check keeps one background
    // for the layer's lifetime.
    if (m_background == nullptr) {
        m_background = MyCityBackgroundLayer::create(this);
        m_background->retain();
    }
    const int32_t kind = enterKind();
    const int32_t value = enterValue();
    // The action is copied and cleared before it is carried out, so it runs once and a later entry
    // finds -1.
    setEnterAction(-1, -1);
    // Only kind 0 does something: kind 0 with value 12 opens building 12. Other kinds are dropped.
    if (kind == 0) openBuildingPopup(value, nullptr);
    if (MI* mi = MI::sharedMI()) mi->playBackgroundMusic("city.mp3", true);
}

bool MyCityMainLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarMainLayer::handleNetworkResult(protocol)) return true;
    // A finished level-up request can change which picture a building needs, so the layer
    // refreshes at once.
    if (dynamic_cast<ProtocolBuildingLevelUp*>(protocol) != nullptr && protocol->getResult() == 0) updateByData();
    return false;
}

void MyCityMainLayer::onPopupShown()
{
    // There is no background until the transition has finished, and a popup may be shown before
    // that.
    if (m_background != nullptr) m_background->hideCity();
}

void MyCityMainLayer::onAllPopupsClosed()
{
    if (m_background != nullptr) m_background->showCity();
}
