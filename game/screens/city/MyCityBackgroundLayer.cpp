/*
 * Builds the sideways-scrolling city. create sizes the layer and adds it to its parent before
 * init, which measures against it. init fills a container with two background halves and a
 * BuildingSprite for each building, then hands it to a scroll view. Refreshes and second ticks are
 * passed on to that container, while showCity and hideCity switch only the buildings. A successful
 * stronghold query opens the stronghold popup.
 */
#include "screens/city/MyCityBackgroundLayer.h"

#include "core/CCArray.h"
#include "data/Building.h"
#include "data/BuildingCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/MISprite.h"
#include "screens/city/BuildingSprite.h"
#include "screens/city/OpenBuildingPopup.h"
#include "protocol/ProtocolBuildingQueryStronghold.h"
#include "screens/main/ScreenSeams.h"

MyCityBackgroundLayer::~MyCityBackgroundLayer()
{
    if (m_container != nullptr) m_container->release();
}

MyCityBackgroundLayer* MyCityBackgroundLayer::create(CCNode* parent)
{
    auto* layer = new MyCityBackgroundLayer();
    layer->setContentSize(parent->getContentSize());
    layer->setAnchorPoint(CCPoint(0.5f, 0.5f));
    layer->setPosition(CCPoint(parent->getContentSize().width / 2, parent->getContentSize().height / 2));
    parent->addChild(layer);
    layer->init();
    layer->autorelease();
    return layer;
}

bool MyCityBackgroundLayer::init()
{
    float w = imageWidthRatio("bg_1.png", 1.0f, this);
    // Without the picture the city still shows, one screen wide.
    if (w <= 0) w = 0.5f;
    // The reference from new is kept for m_container and released in the destructor, apart from
    // any the scroll view holds.
    m_container = new MINode();
    // w is the width of one picture at full height, as a share of the layer. The container is two
    // pictures wide and centred at w, so its left edge is at 0. With w 0.8 it is 1.6 layers wide;
    // the fallback 0.5 gives exactly 1.
    coverRelativeRect(m_container, relativeRect(w, 0.5f, 2 * w, 1.0f, this), this);
    m_container->setTouchPriority(getTouchPriority());
    MISprite::create("bg_1.png", relativeRect(0.25f, 0.5f, 0.5f, 1.0f, m_container), m_container, 1);
    MISprite::create("bg_2.png", relativeRect(0.75f, 0.5f, 0.5f, 1.0f, m_container), m_container, 1);
    BuildingCache* cache = BuildingCache::sharedBuildingCache();
    CCArray* buildings = cache != nullptr ? cache->getBuildings() : nullptr;
    for (unsigned i = 0; buildings != nullptr && i < buildings->count(); ++i) {
        auto* building = dynamic_cast<Building*>(buildings->objectAtIndex(i));
        if (building == nullptr) continue;
        // Building sizes and places are shares of the container, not of the layer, so the
        // buildings keep their spot on the background whatever its width.
        const CCSize size = building->getRelativeImageSize(m_container);
        BuildingSprite::create(building, relativeRect(building->getPosX(), building->getPosY(), size.width, size.height, m_container),
                               getTouchPriority(), m_container);
    }
    MIScrollView* view = MIScrollView::create(relativeRect(0.5f, 0.5f, 1.0f, 1.0f, this), getTouchPriority(), this, nullptr, 1);
    view->setDirection(kCCScrollViewDirectionHorizontal);
    view->setContainer(m_container);
    const CCSize viewSize = view->getViewSize();
    const CCSize size = m_container->getContentSize();
    // Starts with the middle of the city in view and the top edges aligned. A view 1000 wide over
    // a container 1600 wide gives -300, which hides 300 on either side.
    view->setContentOffset(CCPoint((viewSize.width - size.width) / 2, viewSize.height - size.height), false);
    view->setBounceable(false);
    return true;
}

bool MyCityBackgroundLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MINode::handleNetworkResult(protocol)) return true;
    if (dynamic_cast<ProtocolBuildingQueryStronghold*>(protocol) != nullptr && protocol->getResult() == 0) {
        ScreenSeams::showPopup("MyCityStrongholdPopupLayer");
    }
    return false;
}

void MyCityBackgroundLayer::updateByData()
{
    MINode::updateByData();
    // Needs the container that init makes, so init must have run before the first refresh; create
    // sees to that.
    m_container->updateByData();
}

void MyCityBackgroundLayer::updateBySecond()
{
    MINode::updateBySecond();
    m_container->updateBySecond();
}

void MyCityBackgroundLayer::showCity()
{
    CCArray* children = m_container->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        // The container also holds the background pictures; the cast skips them.
        if (auto* sprite = dynamic_cast<BuildingSprite*>(children->objectAtIndex(i))) {
            sprite->setVisible(true);
            // The player's level may have changed while the building was hidden, so the picture is
            // chosen anew.
            sprite->updateByData();
        }
    }
}

void MyCityBackgroundLayer::hideCity()
{
    CCArray* children = m_container->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        // This hides the whole sprite. A refresh in the meantime switches only the pictures inside
        // it, so it does not bring the building back.
        if (auto* sprite = dynamic_cast<BuildingSprite*>(children->objectAtIndex(i))) sprite->setVisible(false);
    }
}
