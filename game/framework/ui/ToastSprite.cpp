/*
 * Shows a short message on the current scene through one node that is found again by its tag.
 * showToast creates that node when the scene has none and then hands the text to init(text), which
 * swaps the strip and label for new ones with their own timers. After fading, both pieces stay as
 * children until the next message or the end of the node.
 */
#include "framework/ui/ToastSprite.h"

#include "core/CCLog.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCSequence.h"

namespace {

constexpr float kShownSeconds = 1.0f;
constexpr float kFadeSeconds = 1.0f;
constexpr float kFontFraction = 0.045f;
constexpr float kTextHeight = 0.1f;
constexpr float kStripHeight = 0.12f;
constexpr float kStripMargin = 0.03f;

// Builds a new sequence per call, since the strip and the label each need an action of their own.
CCFiniteTimeAction* showThenFade()
{
    return CCSequence::create(CCDelayTime::create(kShownSeconds), CCFadeOut::create(kFadeSeconds), nullptr);
}

}  // namespace

ToastSprite::ToastSprite()
{
    setTag(kTag);
}

ToastSprite::~ToastSprite()
{
    if (m_background != nullptr) m_background->release();
    if (m_label != nullptr) m_label->release();
}

void ToastSprite::showToast(const char* text)
{
    MIMainLayer* mainLayer = MIMainLayer::getCurrentMainLayer();
    // The toast becomes a sibling of the main layer, so it is tied to the scene and not to the
    // layer.
    CCNode* scene = mainLayer != nullptr ? mainLayer->getParent() : nullptr;
    if (scene == nullptr) {
        CCLog("ToastSprite: no main layer on stage, dropped: %s", text);
        return;
    }

    auto* toast = dynamic_cast<ToastSprite*>(scene->getChildByTag(kTag));
    if (toast == nullptr) {
        toast = new ToastSprite();
        const CCRect rect = relativeRect(0.5f, 0.5f, 1, 1, scene);
        toast->setContentSize(rect.size);
        toast->setAnchorPoint(CCPoint(0.5f, 0.5f));
        toast->setPosition(rect.origin);
        scene->addChild(toast, 1);
        toast->init();
        // addChild holds its own reference, so the one from new can go; the scene then keeps the
        // toast alive.
        toast->autorelease();
    }
    toast->init(text);
}

bool ToastSprite::init()
{
    return true;
}

void ToastSprite::init(const char* text)
{
    // Removing the pieces stops their fading: the new message starts its own time at once.
    if (m_background != nullptr) {
        m_background->removeFromParentAndCleanup(true);
        m_background->release();
        m_background = nullptr;
    }
    if (m_label != nullptr) {
        m_label->removeFromParentAndCleanup(true);
        m_label->release();
        m_label = nullptr;
    }

    // The strip is wider than its text by the margin: a text ratio of 0.4 gives a strip of 0.43.
    const float width = textWidthRatio(text, kFontFraction, kTextHeight, this) + kStripMargin;
    m_background = MIScale9Sprite::create("bg_table_item_6.png", CCRect(0.5f, 0.5f, width, kStripHeight),
                                          CCRect(17, 16, 73, 27), this, 1);
    m_background->retain();
    m_background->runAction(showThenFade());
    m_label = MILabelTTF::create(text, kFontFraction, CCRect(0.5f, 0.5f, 0, kTextHeight), this, 1, 1, 1);
    m_label->retain();
    m_label->runAction(showThenFade());
}
