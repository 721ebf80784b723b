/*
 * Shows a short text as a banner that fades in, stays and fades out above the current screen. One
 * banner node per scene is found again by its tag and reused. A text goes through addText into
 * m_texts and is taken out by showNext, which builds a wing, a panel and a label for it. The
 * label's action calls showNext again at the end, which removes the pieces and shows the next
 * text, if any.
 */
#include "screens/main/BroadcastSprite.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "scene/actions/CCCallFunc.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCSequence.h"
#include "screens/main/HudImages.h"

namespace {

constexpr float kFontFraction = 0.04f;
constexpr float kLineHeight = 0.08f;
const ccColor3B kGold{255, 204, 17};

CCFiniteTimeAction* fadeInStayOut()
{
    // The closing nullptr ends the variable argument list and must stay last.
    return CCSequence::create(CCFadeIn::create(BroadcastSprite::kFadeSeconds),
                              CCDelayTime::create(BroadcastSprite::kStaySeconds),
                              CCFadeOut::create(BroadcastSprite::kFadeSeconds), nullptr);
}

// Takes a piece of the banner off with its actions.
template <typename Piece>
void dropPiece(Piece*& piece)
{
    if (piece == nullptr) return;
    // The banner holds a reference of its own besides the parent's, so the piece is still alive
    // for the release. Setting the pointer to null lets clear run again without harm.
    piece->removeFromParentAndCleanup(true);
    piece->release();
    piece = nullptr;
}

}  // namespace

BroadcastSprite::BroadcastSprite()
{
    m_texts = new CCArray();
    m_texts->init();
}

BroadcastSprite::~BroadcastSprite()
{
    if (m_wing != nullptr) m_wing->release();
    if (m_panel != nullptr) m_panel->release();
    if (m_label != nullptr) m_label->release();
    m_texts->release();
}

void BroadcastSprite::showBroadcast(const char* text)
{
    CCNode* scene = MIMainLayer::getCurrentMainLayer()->getParent();
    auto* banner = dynamic_cast<BroadcastSprite*>(scene->getChildByTag(kTag));
    if (banner == nullptr) {
        banner = new BroadcastSprite();
        coverRelativeRect(banner, CCRect(0.5f, 0.5f, 1.0f, 1.0f), scene);
        banner->setTag(kTag);
        scene->addChild(banner, kZOrder);
        // The scene holds the banner from addChild on, so the reference from new can be handed to
        // the pool.
        banner->init();
        banner->autorelease();
    }
    banner->addText(text);
}

bool BroadcastSprite::init()
{
    return CCNode::init();
}

void BroadcastSprite::addText(const char* text)
{
    m_texts->addObject(CCString::create(text));
    // Starts at once, so a new text cuts off the one on screen instead of waiting for its fade.
    showNext();
}

void BroadcastSprite::clear()
{
    dropPiece(m_wing);
    dropPiece(m_panel);
    dropPiece(m_label);
}

void BroadcastSprite::showNext()
{
    // Comes before the empty test, so the call after the last text still takes its pieces off.
    clear();
    if (m_texts->count() == 0) return;
    auto* text = static_cast<CCString*>(m_texts->objectAtIndex(0));
    // Keeps the text alive once the array lets go of it in the next line.
    text->retain();
    m_texts->removeObjectAtIndex(0);
    loadHudImages({"tag_wing.png", "bg_popup_1.png"});
    const float a = imageWidthRatio("tag_wing.png", 0.55f, this);
    float b = textWidthRatio(text->getCString(), kFontFraction, kLineHeight, this);
    float d = 0.064f;
    // Text may fill at most 80% of the wing's width. With a wing of 0.5, a text of 0.6 is narrowed
    // to 0.4 and its height is measured anew for that width.
    if (b > 0.8f * a) {
        b = 0.8f * a;
        d = textHeightRatio(text->getCString(), kFontFraction, b, this);
    }
    const float e = d + 0.04f;
    // The panel hangs from the wing's centre at 0.6: one line gives e = 0.104 and y = 0.538, so
    // its top edge is at about 0.59.
    const float y = 0.6f - 0.6f * e;

    m_wing = MISprite::create("tag_wing.png", CCRect(0.5f, 0.6f, a, 0.55f), this, 1);
    m_wing->retain();
    m_panel = MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, y, b + 0.03f, e), CCRect(25, 25, 26, 15),
                                     this, 1);
    m_panel->retain();
    m_label = MILabelTTF::create(text->getCString(), kFontFraction, CCRect(0.5f, y, b, d), this, 1, 1, 1);
    m_label->retain();
    m_label->setColor(kGold);
    text->release();

    // An action drives one node, so each piece gets its own sequence; starting at opacity 0 avoids
    // a flash before the fade-in.
    for (CCNode* piece : {static_cast<CCNode*>(m_wing), static_cast<CCNode*>(m_panel)}) {
        dynamic_cast<CCRGBAProtocol*>(piece)->setOpacity(0);
        piece->runAction(fadeInStayOut());
    }
    m_label->setOpacity(0);
    m_label->runAction(CCSequence::create(
        fadeInStayOut(), CCCallFunc::create(this, callfunc_selector(BroadcastSprite::showNext)), nullptr));
}
