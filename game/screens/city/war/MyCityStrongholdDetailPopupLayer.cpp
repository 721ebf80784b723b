/*
 * Builds the popup for one property id: a small table supplies its title and help file, and a
 * scroll view carries the container that draws the figures. Creating the popup just stores the id;
 * show makes the nodes and the container. Both update methods pass straight on to that container,
 * so they need a show that has succeeded.
 */
#include "screens/city/war/MyCityStrongholdDetailPopupLayer.h"

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/MISprite.h"
#include "screens/city/war/MyCityStrongholdDetailContainer.h"

namespace {

// The title key and help file of each row's property.
struct Page
{
    int32_t propertyId;
    const char* title;
    const char* help;
};

constexpr Page kPages[] = {{800001, "food", "food.hlp"},
                           {800002, "silver", "silver.hlp"},
                           {800003, "ore", "ore.hlp"},
                           {800004, "militia", "militia.hlp"},
                           {800011, "troop", "troop_size.hlp"}};

// Linear search by id. Null means that the id has no entry, and both callers then fall back to an
// empty text.
const Page* pageOf(int32_t propertyId)
{
    for (const Page& page : kPages) {
        if (page.propertyId == propertyId) return &page;
    }
    return nullptr;
}

}  // namespace

MyCityStrongholdDetailPopupLayer::MyCityStrongholdDetailPopupLayer(int32_t propertyId) : m_propertyId(propertyId)
{
    setAnimationStyle(kScalePop);
}

MyCityStrongholdDetailPopupLayer::~MyCityStrongholdDetailPopupLayer()
{
    // Still null when show never ran or the base class refused it.
    if (m_container != nullptr) m_container->release();
}

MyCityStrongholdDetailPopupLayer* MyCityStrongholdDetailPopupLayer::create(int32_t propertyId)
{
    auto* popup = new MyCityStrongholdDetailPopupLayer(propertyId);
    popup->autorelease();
    return popup;
}

const char* MyCityStrongholdDetailPopupLayer::getHelpFileName()
{
    const Page* page = pageOf(m_propertyId);
    return page != nullptr ? page->help : "";
}

bool MyCityStrongholdDetailPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float s = 0.7f * getAspectScale();
    const float wt = imageWidthRatio("title_text_bg_1.png", 0.072f, this);
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, s, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    addCloseAndHelpButtons(s, 0.9f);
    const CCRect titleRect(0.5f, 0.8735f, wt, 0.072f);
    MISprite::create("title_text_bg_1.png", titleRect, this, 1);
    const Page* page = pageOf(m_propertyId);
    MILabelTTF* title = MILabelTTF::create(page != nullptr ? getString(page->title) : "", 0.036f, titleRect, this, 1, 1, 1);
    title->setColor(ccColor3B{255, 204, 17});

    // Same width and height as the scroll view below. The extra reference, given back in the
    // destructor, keeps the pointer valid for the update methods.
    m_container = MyCityStrongholdDetailContainer::create(m_propertyId, CCRect(0, 0, 0.8f * s, 0.72f), this);
    m_container->retain();
    MIScrollView* view = MIScrollView::create(CCRect(0.5f, 0.4505f, 0.8f * s, 0.72f), getTouchPriority(), this, nullptr, 1);
    view->setDirection(kCCScrollViewDirectionVertical);
    view->setContainer(m_container);
    const CCSize viewSize = view->getViewSize();
    // The offset places the container's lower left corner. With a view 300 high and a list 500
    // high, y is 300 - 500 = -200, which brings the two top edges together; halving the width
    // difference centres the list.
    const CCSize size = m_container->getContentSize();
    // The list starts at its top.
    view->setContentOffset(CCPoint((viewSize.width - size.width) / 2, viewSize.height - size.height), false);
    return true;
}

void MyCityStrongholdDetailPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    m_container->updateByData();
}

void MyCityStrongholdDetailPopupLayer::updateBySecond()
{
    BrennmarPopupLayer::updateBySecond();
    m_container->updateBySecond();
}
