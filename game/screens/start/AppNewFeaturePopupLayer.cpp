/*
 * Builds a popup that shows a text from the platform parameters in a vertical scroll view, with a
 * title picture above it and one closing button below. The constructor names the title and panel
 * pictures as image resources, and show adds the widgets once the base class has accepted the
 * call. The panel's width ratio is worked out first, because the widths of the text and the scroll
 * view follow from it.
 */
#include "screens/start/AppNewFeaturePopupLayer.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/PlatformParam.h"
#include "framework/PlatformParamCache.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/MISprite.h"
#include "scene/CCLayerColor.h"

namespace {

constexpr const char* kPanel = "bg_popup_11.png";
constexpr const char* kTitle = "tag_new_app_feature.png";
constexpr const char* kButton = "bg_button_2.png";
constexpr float kTextFont = 0.0375f;

}  // namespace

AppNewFeaturePopupLayer* AppNewFeaturePopupLayer::create()
{
    auto* popup = new AppNewFeaturePopupLayer();
    popup->autorelease();
    return popup;
}

AppNewFeaturePopupLayer::AppNewFeaturePopupLayer()
{
    setDimmed(false);
    setAnimationStyle(kNoAnimation);
    addImageResource(kTitle, false);
    addImageResource(kPanel, false);
}

bool AppNewFeaturePopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const CCSize size = getContentSize();
    // The constructor turned setDimmed off. This black layer, at alpha 96 of 255, covers the
    // popup's content size instead, and z-order -1 keeps it behind the panel and button.
    addChild(CCLayerColor::create(ccColor4B{0, 0, 0, 96}, size.width, size.height), -1);
    const float a = imageWidthRatio(kPanel, 0.75f, this);
    MISprite::create(kPanel, CCRect(0.5f, 0.5f, a, 0.75f), this, 1);
    MISprite::create(kTitle, CCRect(0.5f, 0.81125f, imageWidthRatio(kTitle, 0.0525f, this), 0.0525f), this, 1);

    // Shown only when the current platform parameters have a new-feature text.
    const char* text = PlatformParamCache::sharedCache()->getCurrentParam()->getNewFeature()->getCString();
    // The height is measured for the same width the label gets, 0.7 of the panel's. A text higher
    // than the 0.495 view thus gives a label that has to be scrolled.
    const float height = textHeightRatio(text, kTextFont, 0.7f * a, this);
    MILabelTTF* label = MILabelTTF::create(text, kTextFont, CCRect(0, 0, 0.7f * a, height), this, 0, 0, 0);
    label->setColor(ccColor3B{254, 237, 203});
    MIScrollView* view = MIScrollView::create(CCRect(0.5f, 0.53f, 0.7f * a, 0.495f), getTouchPriority(), this, label, 1);
    view->setDirection(kCCScrollViewDirectionVertical);
    // The text starts at the top of the view.
    view->setContentOffset(CCPoint(0, view->getViewSize().height - label->getContentSize().height));

    ButtonLabelTTF* ok = ButtonLabelTTF::create(kButton, kButton, getString("i_known"),
                                                CCRect(0.5f, 0.21875f, imageWidthRatio(kButton, 0.1125f, this), 0.1125f),
                                                getTouchPriority(), this, this,
                                                menu_selector(BrennmarPopupLayer::onCloseButton));
    ok->setTextColor(ccColor3B{255, 255, 255});
    return true;
}
