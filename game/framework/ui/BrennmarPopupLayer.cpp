/*
 * Animates the game's popups in and out and builds their frame: title, close button and help
 * button. playShowAnimation ends in onShowFinished, which tells the main layer and offers a
 * feature tip. close stops a show animation still running, tells the main layer if no open popup
 * is left, plays the movement backwards and finishes by removing or hiding the popup; both end
 * steps then call showPendingPopup. The help popup factory and the tip hook are single slots
 * shared by all popups, filled by the screens.
 */
#include "framework/ui/BrennmarPopupLayer.h"

#include <utility>

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCEGLViewProtocol.h"
#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/ui/BrennmarPopupHost.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "scene/CCLayerColor.h"
#include "scene/actions/CCAction.h"
#include "scene/actions/CCCallFunc.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCSequence.h"

namespace {

// Used for sliding in and out alike.
constexpr float kSlideSeconds = 0.3f;
// The show animation, stopped when the popup closes before it has ended.
constexpr int kShowActionTag = 0x5109;

// Popups only ever sit on the game's main layers; any other main layer gets no hooks.
BrennmarPopupHost* currentGameMainLayer()
{
    // The cast also gives null when there is no current main layer, so callers need just one test.
    return dynamic_cast<BrennmarPopupHost*>(MIMainLayer::getCurrentMainLayer());
}

// The slide distance: the GL view's frame, whatever size the scene is drawn at in it.
CCSize frameSize()
{
    CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView();
    return view != nullptr ? view->getFrameSize() : CCSize();
}

BrennmarPopupLayer::HelpPopupFactory& helpPopupFactory()
{
    // Created on first use, so a screen can install its factory before any popup exists, whatever
    // the order of static initialisation. The reference lets the setter replace the content.
    static BrennmarPopupLayer::HelpPopupFactory factory;
    return factory;
}

BrennmarPopupLayer::FeatureTipHook& featureTipHook()
{
    static BrennmarPopupLayer::FeatureTipHook hook;
    return hook;
}

}  // namespace

BrennmarPopupLayer::~BrennmarPopupLayer()
{
    // Gives back the reference taken in addTitle.
    if (m_titleLabel != nullptr) m_titleLabel->release();
}

bool BrennmarPopupLayer::show(int argument)
{
    return MIPopupLayer::show(argument);
}

// 1 for screens of 3:2 or squarer, less for wider ones: 1280 by 720 has a ratio of 0.5625, which
// gives 0.5625 * 1.5 = 0.84375. A window without width counts as 1.
float BrennmarPopupLayer::getAspectScale()
{
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    if (size.width <= 0) return 1.0f;
    const float ratio = size.height / size.width;
    return ratio >= 0.6666667f ? 1.0f : ratio * 960.0f / 640.0f;
}

void BrennmarPopupLayer::playShowAnimation(bool returning)
{
    const CCSize frame = frameSize();
    CCLayerColor* dim = getDimLayer();
    if (returning) {
        // Undoes onCloseFinishedHide, which left popup and dim layer invisible.
        setVisible(true);
        if (dim != nullptr) dim->setVisible(true);
    }
    CCFiniteTimeAction* animation = nullptr;
    switch (m_animationStyle) {
        case kSlideFromLeft:
            // The start lies exactly one slide distance away, so the popup comes to rest at x = 0:
            // with a frame 960 wide it goes from -960 by +960. The slide from below does the same
            // in y.
            setPositionX(-frame.width);
            animation = CCMoveBy::create(kSlideSeconds, CCPoint(frame.width, 0));
            break;
        case kSlideFromBelow:
            setPositionY(-frame.height);
            animation = CCMoveBy::create(kSlideSeconds, CCPoint(0, frame.height));
            break;
        case kScalePop:
            setScale(kPopStartScale);
            animation = createPopInAction();
            // The dim layer is moved just below the popup on the first showing; a returning popup
            // keeps the order it has.
            if (!returning && dim != nullptr && dim->getParent() != nullptr) {
                dim->getParent()->reorderChild(dim, getZOrder() - 1);
            }
            break;
        default:
            onShowFinished();
            return;
    }
    // A popup that slides or pops back in was announced when it first appeared, so it does not
    // report again.
    if (!returning) {
        animation = CCSequence::create(
            animation, CCCallFunc::create(this, callfunc_selector(BrennmarPopupLayer::onShowFinished)),
            nullptr);
    }
    // The tag goes on the whole sequence, so stopping it in close also cancels the onShowFinished
    // call at its end.
    runAction(animation)->setTag(kShowActionTag);
}

void BrennmarPopupLayer::onShowFinished()
{
    if (BrennmarPopupHost* mainLayer = currentGameMainLayer()) mainLayer->onPopupShown();
    showLayerFeatureTip();
}

void BrennmarPopupLayer::showLayerFeatureTip()
{
    // The popup's own tag tells the hook which popup is asking.
    if (featureTipHook()) featureTipHook()(getTag());
}

// Looks only at direct children of the main layer. A closing popup is still among them, so its
// closing flag must be set before close runs, or it would count itself and onAllPopupsClosed would
// not be called.
int BrennmarPopupLayer::countOpenPopups(BrennmarPopupHost* mainLayer)
{
    CCArray* children = mainLayer->getChildren();
    if (children == nullptr) return 0;
    int open = 0;
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* popup = dynamic_cast<BrennmarPopupLayer*>(children->objectAtIndex(i));
        if (popup != nullptr && !popup->isClosing()) ++open;
    }
    return open;
}

void BrennmarPopupLayer::close(int mode)
{
    // Closed while it still appears: the end of its show animation would tell the main layer a
    // popup is shown after it has heard that all have closed, and hide the screen for good.
    if (CCAction* show = getActionByTag(kShowActionTag)) stopAction(show);
    BrennmarPopupHost* mainLayer = currentGameMainLayer();
    bool last = false;
    // Told before the closing animation starts, so the main layer can react while the popup is
    // still leaving.
    if (mainLayer != nullptr && countOpenPopups(mainLayer) == 0) {
        mainLayer->onAllPopupsClosed();
        last = true;
    }

    const CCSize frame = frameSize();
    CCFiniteTimeAction* animation = nullptr;
    switch (m_animationStyle) {
        case kSlideFromLeft:
            // The opposite of the opening move, so the popup leaves the way it came.
            animation = CCMoveBy::create(kSlideSeconds, CCPoint(-frame.width, 0));
            break;
        case kSlideFromBelow:
            animation = CCMoveBy::create(kSlideSeconds, CCPoint(0, -frame.height));
            break;
        case kScalePop:
            animation = createPopOutAction();
            break;
        default:
            break;
    }

    // Mode 1 takes the popup out of its parent; any other mode only hides it, so that it can
    // return.
    const SEL_CallFunc endStep = mode == 1 ? callfunc_selector(BrennmarPopupLayer::onCloseFinishedRemove)
                                           : callfunc_selector(BrennmarPopupLayer::onCloseFinishedHide);
    if (animation != nullptr) {
        // The call actions hold the popup and the main layer until they have run. Without a
        // tip the list ends after the end step.
        CCFiniteTimeAction* tip =
            last ? CCCallFunc::create(mainLayer, callfunc_selector(BrennmarPopupHost::showLayerFeatureTip))
                 : nullptr;
        runAction(CCSequence::create(animation, CCCallFunc::create(this, endStep), tip, nullptr));
        return;
    }

    // Removing the popup may drop the last reference to it while the end step still runs.
    retain();
    (this->*endStep)();
    release();
    if (mainLayer != nullptr) mainLayer->showLayerFeatureTip();
}

void BrennmarPopupLayer::onCloseFinishedRemove()
{
    // showPendingPopup still runs on this popup after the removal, so something must hold a
    // reference: the call action, or the retain in close.
    removeFromParentAndCleanup(true);
    showPendingPopup(0);
}

void BrennmarPopupLayer::onCloseFinishedHide()
{
    setVisible(false);
    if (CCLayerColor* dim = getDimLayer()) dim->setVisible(false);
    showPendingPopup(0);
}

void BrennmarPopupLayer::onCloseButtonClicked()
{
    // Tapped again during the close animation: the popup is on its way out already.
    if (isClosing()) return;
    // Set first, so countOpenPopups leaves this popup out by the time close asks.
    setClosing(true);
    showChildPopup(nullptr, 1);
}

void BrennmarPopupLayer::onCloseButton(CCObject* /*sender*/)
{
    onCloseButtonClicked();
}

// Relies on a factory having been installed with setHelpPopupFactory before a help button is
// pressed.
MIPopupLayer* BrennmarPopupLayer::createHelpPopup(const char* helpFileName)
{
    return helpPopupFactory()(helpFileName);
}

void BrennmarPopupLayer::onHelpButton(CCObject* /*sender*/)
{
    showChildPopup(createHelpPopup(getHelpFileName()), 2);
}

void BrennmarPopupLayer::addTitleBackgroundImage(const char* image, float /*unused*/, float h)
{
    // The popup is centred on 0.5, so its top edge is at 0.5 + h / 2 and the image's centre lies
    // 0.02 above that. For h = 0.8 the centre is 0.92 and the image spans 0.84 to 1.
    const float height = 0.16f;
    const CCRect rect(0.5f, 0.5f + h / 2 + 0.02f, imageWidthRatio(image, height, this), height);
    addChild(MISprite::create(image, rect, this, 0), 1);
}

void BrennmarPopupLayer::addCloseAndHelpButtons(float w, float h)
{
    addCloseButton(w, h);
    addHelpButton(w, h);
}

MIMenu* BrennmarPopupLayer::addCornerButton(const char* image, float x, float y, SEL_MenuHandler action)
{
    const float height = 0.12f;
    const CCRect rect(x, y, imageWidthRatio(image, height, this), height);
    MIMenuItemImage* item = MIMenuItemImage::create(image, image, rect, this, this, action);
    MIMenu* menu = addMenuWithItems(this, getTouchPriority(), item, nullptr);
    // Lifted to 100 so that content added at a lower order cannot cover the button. The menu is
    // returned so that the caller can adjust it, as addCloseButton does with the sound.
    reorderChild(menu, 100);
    return menu;
}

void BrennmarPopupLayer::addCloseButton(float w, float h)
{
    // The centre lies 0.02 in from the top right corner: w = 0.9 and h = 0.8 give (0.93, 0.88).
    // The help button mirrors it on the left, at (0.07, 0.88).
    MIMenu* menu = addCornerButton("button_close.png", 0.5f + w / 2 - 0.02f, 0.5f + h / 2 - 0.02f,
                                   menu_selector(BrennmarPopupLayer::onCloseButton));
    menu->setClickSound(CCString::create("common_close.mp3"));
}

void BrennmarPopupLayer::addHelpButton(float w, float h)
{
    addCornerButton("button_help.png", 0.5f - w / 2 + 0.02f, 0.5f + h / 2 - 0.02f,
                    menu_selector(BrennmarPopupLayer::onHelpButton));
}

void BrennmarPopupLayer::addTitle(const char* text, float h)
{
    const float height = 0.08f;
    const CCRect rect(0.5f, 0.5f + h / 2 + 0.045f, imageWidthRatio("title_text_bg_3.png", height, this),
                      height);
    MISprite::create("title_text_bg_3.png", rect, this, 1);
    // Centred both ways.
    MILabelTTF* label = MILabelTTF::create(text, 0.048f, rect, this, 1, 1, 1);
    label->setColor(ccColor3B{255, 204, 17});
    // Kept beyond the child list's own reference, so setTitle can still change the text later.
    label->retain();
    if (m_titleLabel != nullptr) m_titleLabel->release();
    m_titleLabel = label;
}

void BrennmarPopupLayer::setTitle(const char* text)
{
    // Without an earlier addTitle there is no label and the text is dropped.
    if (m_titleLabel != nullptr) m_titleLabel->setString(text);
}

// Hooks the screens install

void BrennmarPopupLayer::setHelpPopupFactory(HelpPopupFactory factory)
{
    // Replaces the factory for all popups, those already open included, since it is looked up at
    // each press.
    helpPopupFactory() = std::move(factory);
}

void BrennmarPopupLayer::setFeatureTipHook(FeatureTipHook hook)
{
    // Installing an empty hook turns the tips off, as showLayerFeatureTip tests it before the
    // call.
    featureTipHook() = std::move(hook);
}
