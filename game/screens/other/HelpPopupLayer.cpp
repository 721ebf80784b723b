/*
 * Opens one help file in a scrolling panel. The constructor reads the file and registers the
 * images it names; show then lays the topic out in a container and puts that into a scroll view.
 * The layout has to be finished before the scroll offset is computed, because it may make the
 * container higher.
 */
#include "screens/other/HelpPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/RecordReader.h"
#include "data/help/Help.h"
#include "data/help/HelpItemImage.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MIScrollView.h"
#include "screens/other/HelpScrollViewContainer.h"

HelpPopupLayer::HelpPopupLayer(const char* helpFileName) : m_help(new Help())
{
    setAnimationStyle(kScalePop);
    // A failed read logs and leaves an empty topic, which still opens and closes.
    m_help->initWithFile(helpFileName);
    CCArray* items = m_help->getItems();
    for (unsigned int i = 0; i < items->count(); ++i) {
        auto* image = dynamic_cast<HelpItemImage*>(items->objectAtIndex(i));
        if (image == nullptr) continue;
        const char* name = image->getImageName()->getCString();
        // A help file is downloaded data: its image names may not lead out of the image folders.
        if (RecordReader::isBareFileName(name)) addImageResource(name, false);
    }
}

HelpPopupLayer::~HelpPopupLayer()
{
    // Gives back the reference that new created in the constructor.
    m_help->release();
}

HelpPopupLayer* HelpPopupLayer::create(const char* helpFileName)
{
    auto* popup = new HelpPopupLayer(helpFileName);
    popup->autorelease();
    return popup;
}

bool HelpPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = 0.75f * getAspectScale();
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, w, 0.9f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(w, 0.9f);

    const CCRect content(0.5f, 0.5f, 0.8f * w, 0.81f);
    // The container is sized in points while the popup places things by fractions, so the
    // rectangle is converted first.
    const CCRect points = relativeRectFromRect(content, this);
    m_container = HelpScrollViewContainer::create(points.size);
    m_container->layout(m_help);
    m_scrollView = MIScrollView::create(content, getTouchPriority(), this, m_container, 1);
    m_scrollView->setDirection(kCCScrollViewDirectionVertical);
    const CCSize view = m_scrollView->getViewSize();
    const CCSize size = m_container->getContentSize();
    // The offset is that of the container's lower left corner, so this lines up the two top edges.
    // A view 400 high with content 1000 high gives y = 400 - 1000 = -600; content as high as the
    // view gives 0.
    m_scrollView->setContentOffset(CCPoint((view.width - size.width) / 2, view.height - size.height));
    return true;
}
