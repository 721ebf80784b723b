/*
 * Shows a text or a formatted number in the default font, leaving the alignment inside the
 * rectangle to the engine. Shadow and outline are black copies of the label, kept as its children
 * behind the text and created when first enabled. Each text change goes through setString, which
 * also brings the enabled copies up to date.
 */
#include "framework/ui/MILabelTTF.h"

#include <string>

#include "framework/MI.h"
#include "framework/MIUtils.h"

namespace {

const char* defaultFontName()
{
    return MI::sharedMI()->getDefaultFontName();
}

// Where the outline copies sit relative to the text: above, below, left, right.
const CCPoint kOutlineOffsets[4] = {CCPoint(0, 1), CCPoint(0, -1), CCPoint(-1, 0), CCPoint(1, 0)};

}  // namespace

MILabelTTF* MILabelTTF::create(const char* text, float fontFraction, const CCRect& relativeRect, CCNode* parent,
                               int add, int hAlignment, int vAlignment)
{
    auto* label = new MILabelTTF();
    label->initWithText(text, fontFraction, relativeRect, parent, 2, hAlignment, vAlignment);
    label->autorelease();
    if (add == 1) parent->addChild(label);
    return label;
}

MILabelTTF* MILabelTTF::createWithNumber(int64_t value, float fontFraction, const CCRect& relativeRect,
                                         CCNode* parent, int style, int add, int hAlignment, int vAlignment)
{
    auto* label = new MILabelTTF();
    label->initWithNumber(value, fontFraction, relativeRect, parent, style, hAlignment, vAlignment);
    label->autorelease();
    if (add == 1) parent->addChild(label);
    return label;
}

bool MILabelTTF::initWithText(const char* text, float fontFraction, const CCRect& relativeRect, CCNode* parent,
                              int style, int hAlignment, int vAlignment)
{
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    m_style = style;
    // The fraction is of the parent's height as shown, its scale included: 0.05 in a parent 400
    // high gives 20, times the global scale.
    const float fontSize = fontFraction * parent->boundingBox().size.height * g_globalFontScale;
    initWithString(text, defaultFontName(), fontSize, rect.size, hAlignment, vAlignment);
    // The engine's centre anchor centres the box on the rectangle's point.
    setPosition(rect.origin);
    return true;
}

bool MILabelTTF::initWithNumber(int64_t value, float fontFraction, const CCRect& relativeRect, CCNode* parent,
                                int style, int hAlignment, int vAlignment)
{
    // The font and box are set up first; setNumber then formats by the m_style stored there.
    initWithText("", fontFraction, relativeRect, parent, style, hAlignment, vAlignment);
    setNumber(value);
    return true;
}

bool MILabelTTF::isTimeFormat() const
{
    return m_style < 2;
}

int64_t MILabelTTF::getNumber() const
{
    return m_number;
}

void MILabelTTF::setNumber(int64_t value)
{
    m_number = value;
    setString(formatNumberText(value, m_style, m_kThreshold, m_mThreshold).c_str());
}

void MILabelTTF::setString(const char* text)
{
    // The base call comes first, because the copies take over the label's new text and are centred
    // on its new size. The enable methods serve as the refresh, since they create a copy only
    // where none exists.
    CCLabelTTF::setString(text);
    if (m_shadowed) enableShadow();
    if (m_outlined) enableOutline();
}

void MILabelTTF::enableShadow()
{
    // The flag makes later setString calls refresh the shadow, so calling this again adds no
    // second one.
    m_shadowed = true;
    if (m_shadowLabel == nullptr) m_shadowLabel = makeCopy();
    placeCopy(m_shadowLabel, 0, -2);
}

void MILabelTTF::enableOutline()
{
    m_outlined = true;
    for (int i = 0; i < 4; ++i) {
        if (m_outlineLabels[i] == nullptr) m_outlineLabels[i] = makeCopy();
        placeCopy(m_outlineLabels[i], kOutlineOffsets[i].x, kOutlineOffsets[i].y);
    }
}

// The copy is a plain CCLabelTTF, so it never grows a shadow or outline of its own. It takes the
// font, box size and alignments the label has at this moment, and later refreshes update just its
// text and position. The negative order draws it behind the label's own text.
CCLabelTTF* MILabelTTF::makeCopy()
{
    CCLabelTTF* copy = CCLabelTTF::create("", getFontName(), getFontSize(), getDimensions(),
                                          getHorizontalAlignment(), getVerticalAlignment());
    copy->setColor(ccColor3B{0, 0, 0});
    // Held as a child only: the label's children live as long as the label.
    addChild(copy, -1);
    return copy;
}

void MILabelTTF::placeCopy(CCLabelTTF* copy, float dx, float dy)
{
    copy->setString(getString());
    // Children are placed from the label's lower left corner, so half the size is its centre. In a
    // label of 100 by 40 the shadow goes to (50, 18) and the left outline copy to (49, 20).
    const CCSize& size = getContentSize();
    copy->setPosition(CCPoint(size.width / 2 + dx, size.height / 2 + dy));
}
