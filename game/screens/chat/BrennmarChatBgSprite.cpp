/*
 * Scrolls one chat text at a time through a clipped strip. setText() stores a text and calls
 * showNextText(), which builds a label and gives it a sequence of moves; the last steps of that
 * sequence switch the channel and call showNextText() again, so the loop keeps itself going while
 * there is a text. The texts and the label are reference counted by hand, and the destructor
 * releases what is left.
 */
#include "screens/chat/BrennmarChatBgSprite.h"

#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "scene/actions/CCCallFunc.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCSequence.h"
#include "screens/main/HudImages.h"

namespace {

const ccColor3B kKingdomColour{255, 255, 255};
const ccColor3B kAllianceColour{255, 204, 17};

// The slot takes over the new string's first reference, so no retain is needed; a null text leaves
// it empty.
void replaceText(CCString*& slot, const char* text)
{
    // Copied before the old one goes: the text may be the old one's own characters.
    CCString* copy = text != nullptr ? new CCString(text) : nullptr;
    if (slot != nullptr) slot->release();
    slot = copy;
}

}  // namespace

BrennmarChatBgSprite::~BrennmarChatBgSprite()
{
    if (m_label != nullptr) m_label->release();
    if (m_kingdomText != nullptr) m_kingdomText->release();
    if (m_allianceText != nullptr) m_allianceText->release();
}

BrennmarChatBgSprite* BrennmarChatBgSprite::create(const CCRect& relativeRect, CCNode* parent)
{
    auto* strip = new BrennmarChatBgSprite();
    strip->autorelease();
    coverRelativeRect(strip, relativeRect, parent);
    parent->addChild(strip);
    strip->init();
    return strip;
}

bool BrennmarChatBgSprite::init()
{
    if (!CCNode::init()) return false;
    loadHudImages({"bg_text_7.png"});
    MIScale9Sprite::create("bg_text_7.png", CCRect(0.5f, 0.5f, 1.0f, 1.0f), CCRect(11, 11, 37, 37), this, 1);
    setClippingRect(CCRect(), true);
    return true;
}

void BrennmarChatBgSprite::visit()
{
    // The world origin already carries the main layer's letterbox offset.
    const CCPoint origin = convertToWorldSpace(CCPoint(0, 0));
    const CCPoint corner = convertToWorldSpace(CCPoint(getContentSize().width, getContentSize().height));
    // Has to come before MINode::visit(), so that the children are drawn with the current
    // rectangle.
    setClippingRect(CCRect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y), true);
    MINode::visit();
}

void BrennmarChatBgSprite::setText(const char* text, int channel)
{
    replaceText(channel == 0 ? m_kingdomText : m_allianceText, text);
    // A new text goes next even out of turn; clearing one keeps the turn, and showNextText() falls
    // back to the other channel.
    if (text != nullptr) m_kingdomNext = channel == 0;
    showNextText();
}

void BrennmarChatBgSprite::showNextText()
{
    if (m_label != nullptr) {
        // The cleanup also stops the label's running sequence, so an interrupted scroll cannot
        // call back later.
        m_label->removeFromParentAndCleanup(true);
        m_label->release();
        m_label = nullptr;
    }
    CCString* text = m_kingdomNext ? m_kingdomText : m_allianceText;
    if (text == nullptr) {
        text = m_kingdomNext ? m_allianceText : m_kingdomText;
        if (text == nullptr) return;
        m_kingdomNext = !m_kingdomNext;
    }
    m_label = MILabelTTF::create(text->getCString(), 0.5f, CCRect(0.5f, 0.5f, 0, 1.0f), this, 1, 1, 1);
    m_label->retain();
    m_label->setColor(m_kingdomNext ? kKingdomColour : kAllianceColour);

    const float w = getContentSize().width;
    const float l = m_label->boundingBox().size.width;
    // With w 200 and l 100 the centre starts at 250, the left edge on the strip's right edge. The
    // first move of 190 brings the left edge to 10; after a second the next one, of 110, takes 3
    // seconds and leaves the right edge at 0.
    m_label->setPositionX(w + l / 2);
    m_label->runAction(CCSequence::create(
        CCMoveBy::create(0.3f, CCPoint(-0.95f * w, 0)), CCDelayTime::create(1.0f),
        CCMoveBy::create((l + w) * 0.01f, CCPoint(-(l + 0.05f * w), 0)),
        CCCallFunc::create(this, callfunc_selector(BrennmarChatBgSprite::toggleChannel)),
        CCCallFunc::create(this, callfunc_selector(BrennmarChatBgSprite::showNextText)), nullptr));
}

void BrennmarChatBgSprite::toggleChannel()
{
    // With no text in the other channel the turn stays, and the same text scrolls again.
    if (m_kingdomNext && m_allianceText != nullptr) {
        m_kingdomNext = false;
    } else if (!m_kingdomNext && m_kingdomText != nullptr) {
        m_kingdomNext = true;
    }
}
