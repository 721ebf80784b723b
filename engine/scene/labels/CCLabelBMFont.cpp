/*
 * Turns a text into character sprites of a bitmap font, in lines that can be wrapped and aligned.
 * A caller's text goes from UTF-8 to UTF-16 into m_sInitialString, and updateLabel derives the
 * displayed m_sString from it: lay it out unwrapped, measure those sprites to choose the breaks,
 * lay out the broken text, then shift the lines. Changing the width, alignment, scale or break
 * mode starts again from the caller's text, so breaks do not pile up. Positions in m_sString serve
 * as sprite tags, which is how wrapping and alignment find a character's sprite.
 */
#include "scene/labels/CCLabelBMFont.h"

#include <algorithm>
#include <cstring>

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureAtlas.h"
#include "core/textures/CCTextureCache.h"
#include "scene/CCSprite.h"
#include "scene/ccRGBACascade.h"
#include "scene/labels/CCBMFontConfiguration.h"
#include "scene/labels/ccUTF8.h"

namespace {

constexpr unsigned short kLineFeed = '\n';
constexpr unsigned short kSpace = ' ';
// The previous character before the first one: no kerning pair starts with it.
constexpr unsigned short kNoCharacter = 0xFFFF;

// The caller owns the result and frees it with delete[]. The extra unit holds the terminating zero
// by which cc_wcslen finds the end.
unsigned short* utf16StringFromVector(const std::vector<unsigned short>& units)
{
    auto* str = new unsigned short[units.size() + 1];
    std::copy(units.begin(), units.end(), str);
    str[units.size()] = 0;
    return str;
}

// The two vectors must differ: insert may not read from the vector it is growing.
void append(std::vector<unsigned short>& to, const std::vector<unsigned short>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

// Even an empty text gives a one-unit buffer holding the zero, so a string stored from here is
// never null.
unsigned short* copyUTF16StringN(const unsigned short* str)
{
    const int length = cc_wcslen(str);
    auto* copy = new unsigned short[static_cast<size_t>(length) + 1];
    if (length > 0) std::copy(str, str + length, copy);
    copy[length] = 0;
    return copy;
}

CCLabelBMFont::~CCLabelBMFont()
{
    delete[] m_sString;
    delete[] m_sInitialString;
    if (m_pConfiguration) m_pConfiguration->release();
}

// Labels that use a descriptor keep it alive through their own reference.
void CCLabelBMFont::purgeCachedData()
{
    FNTConfigRemoveCache();
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile)
{
    return create(str, fntFile, -1.0f, kCCLabelBMFontAlignmentLeft, CCPointZero);
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile, float width, int alignment,
                                     const CCPoint& imageOffset)
{
    // A new object starts with one reference. On failure release destroys the label; on success
    // the autorelease pool takes that reference over, so a caller that wants to keep the label
    // must retain it or add it to a parent.
    auto* label = new CCLabelBMFont();
    if (!label->initWithString(str, fntFile, width, alignment, imageOffset)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool CCLabelBMFont::init()
{
    // Without a descriptor createFontChars returns at once, so such a label stores its text but
    // creates no characters.
    return initWithString(nullptr, nullptr, -1.0f, kCCLabelBMFontAlignmentLeft, CCPointZero);
}

bool CCLabelBMFont::initWithString(const char* str, const char* fntFile, float width, int alignment,
                                   const CCPoint& imageOffset)
{
    CCTexture2D* texture = nullptr;
    if (fntFile) {
        CCBMFontConfiguration* configuration = FNTConfigLoadFile(fntFile);
        if (configuration == nullptr) return false;
        // Retained before the old one is released: both may be the same object, which the release
        // could otherwise destroy.
        configuration->retain();
        if (m_pConfiguration) m_pConfiguration->release();
        m_pConfiguration = configuration;
        m_sFntFile = fntFile;
        texture = CCTextureCache::sharedTextureCache()->addImage(m_pConfiguration->getAtlasName());
    } else {
        texture = new CCTexture2D();
        texture->autorelease();
    }

    if (str == nullptr) str = "";
    // The byte count serves as the initial capacity. It is never below the number of UTF-16 units:
    // "é" is two bytes but one unit, and a four-byte character becomes two units.
    if (!CCSpriteBatchNode::initWithTexture(texture, static_cast<unsigned int>(std::strlen(str)))) return false;

    // All of this must be in place before setString below, which lays the text out with the width,
    // alignment, image offset and colours. The anchor is written to its field because
    // setAnchorPoint would run a layout of its own.
    m_fWidth = width;
    m_pAlignment = alignment;
    m_cDisplayedOpacity = m_cRealOpacity = 255;
    m_tDisplayedColor = m_tRealColor = ccColor3B{255, 255, 255};
    m_bCascadeOpacityEnabled = true;
    m_bCascadeColorEnabled = true;
    m_obContentSize = CCSizeZero;
    m_obAnchorPoint = CCPoint(0.5f, 0.5f);
    m_bIsOpacityModifyRGB = getTexture()->hasPremultipliedAlpha();
    m_tImageOffset = imageOffset;

    setString(str, true);
    return true;
}

// Text.

void CCLabelBMFont::setString(const char* newString)
{
    setString(newString, true);
}

// Without needUpdateLabel only the displayed text changes: getString still returns the caller's
// last text, and the next updateLabel brings that text back.
void CCLabelBMFont::setString(const char* newString, bool needUpdateLabel)
{
    if (newString == nullptr) newString = "";
    if (needUpdateLabel) m_sInitialStringUTF8 = newString;
    unsigned short* utf16 = cc_utf8_to_utf16(newString, -1, nullptr);
    setString(utf16, needUpdateLabel);
    delete[] utf16;
}

const char* CCLabelBMFont::getString()
{
    return m_sInitialStringUTF8.c_str();
}

void CCLabelBMFont::setCString(const char* label)
{
    setString(label);
}

void CCLabelBMFont::setString(const unsigned short* newString, bool needUpdateLabel)
{
    // A reference to the member itself, so the assignment below replaces the chosen buffer. The
    // copy is made before the old buffer is freed because newString may be that very buffer, for
    // example one got from getDisplayedString.
    unsigned short*& target = needUpdateLabel ? m_sInitialString : m_sString;
    unsigned short* previous = target;
    target = copyUTF16StringN(newString);
    delete[] previous;

    // Everything is hidden first and createFontChars shows again what it uses. Going from "hello"
    // to "hi" leaves the sprites tagged 2 to 4 hidden, ready for a longer text.
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i)
            static_cast<CCNode*>(m_pChildren->objectAtIndex(i))->setVisible(false);
    }
    createFontChars();

    // updateLabel calls back into this method with false, which ends the recursion after one
    // level.
    if (needUpdateLabel) updateLabel();
}

// The pointers are borrowed from the child list and hold only until the children change. Children
// with a negative tag are left out, as they stand for no position in the text.
std::vector<CCSprite*> CCLabelBMFont::spritesByTag()
{
    std::vector<CCSprite*> sprites;
    if (m_pChildren == nullptr) return sprites;
    // Looking each tag up among the children would make long texts quadratic.
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        auto* sprite = dynamic_cast<CCSprite*>(m_pChildren->objectAtIndex(i));
        if (sprite == nullptr || sprite->getTag() < 0) continue;
        const auto tag = static_cast<size_t>(sprite->getTag());
        if (tag >= sprites.size()) sprites.resize(tag + 1, nullptr);
        if (sprites[tag] == nullptr) sprites[tag] = sprite;
    }
    return sprites;
}

int CCLabelBMFont::kerningAmountForFirst(unsigned short first, unsigned short second)
{
    if (m_pConfiguration == nullptr) return 0;
    // The pair is packed into one key, the first character in the upper 16 bits: 'A' (65) before
    // 'V' (86) gives 65 * 65536 + 86 = 4259926.
    const auto key = static_cast<int>((static_cast<unsigned int>(first) << 16) | second);
    const auto& kerning = m_pConfiguration->getKerningDictionary();
    const auto found = kerning.find(key);
    return found == kerning.end() ? 0 : found->second;
}

void CCLabelBMFont::createFontChars()
{
    if (m_sString == nullptr || m_sString[0] == 0 || m_pConfiguration == nullptr) return;

    const float csf = CCDirector::sharedDirector()->getContentScaleFactor();
    const int length = cc_wcslen(m_sString);
    long long lines = 1;
    // The last unit is not looked at, so a line feed at the very end adds no height: "a\nb" has
    // two lines, "ab\n" has one.
    for (int i = 0; i + 1 < length; ++i) {
        if (m_sString[i] == kLineFeed) ++lines;
    }

    // 64-bit pixels: heights, advances and kerning amounts come from the file unchecked, and their
    // sums must not overflow.
    const long long commonHeight = m_pConfiguration->getCommonHeight();
    const long long totalHeight = commonHeight * lines;
    long long nextX = 0;
    // The y axis points up, so the first line gets the highest base and each line feed moves down
    // by one height. With two lines of 32 pixels nextY starts at 32 and ends at 0.
    long long nextY = totalHeight - commonHeight;
    long long longestLine = 0;
    unsigned short previous = kNoCharacter;
    const ccBMFontDef* lastDrawn = nullptr;

    const std::set<unsigned int>* characterSet = m_pConfiguration->getCharacterSet();
    std::vector<CCSprite*> sprites = spritesByTag();
    CCTexture2D* texture = getTexture();

    for (int i = 0; i < length; ++i) {
        const unsigned short c = m_sString[i];
        if (c == kLineFeed) {
            nextX = 0;
            nextY -= commonHeight;
            continue;
        }
        // A character without a glyph moves neither the pen nor previous, but its position i is
        // still used up, so later tags keep matching the text.
        if (characterSet == nullptr || characterSet->count(c) == 0) continue;

        const int kerning = kerningAmountForFirst(previous, c);
        const ccBMFontDef* definition = m_pConfiguration->fontDefForCharacter(c);
        if (definition == nullptr) continue;

        // The descriptor measures in pixels; the texture rectangle is wanted in points, hence the
        // division by the scale factor. The image offset is added after it and so is in points
        // already.
        CCRect rect = definition->rect;
        rect.origin.x = rect.origin.x / csf + m_tImageOffset.x;
        rect.origin.y = rect.origin.y / csf + m_tImageOffset.y;
        rect.size.width /= csf;
        rect.size.height /= csf;

        CCSprite* sprite = static_cast<size_t>(i) < sprites.size() ? sprites[static_cast<size_t>(i)] : nullptr;
        if (sprite) {
            sprite->setVisible(true);
        } else {
            // The atlas is full: the characters beyond it are not shown.
            if (getTextureAtlas()->getTotalQuads() >= kMaxQuads) continue;
            // The position is both z-order and tag. The parent is checked before the release
            // because a sprite the batch did not accept may be destroyed by it. The label's colour
            // and opacity are then copied by hand, since earlier pushes reached only the children
            // of that time.
            sprite = new CCSprite();
            sprite->initWithTexture(texture, rect);
            addChild(sprite, i, i);
            const bool added = sprite->getParent() == this;
            sprite->release();
            if (!added) continue;
            sprite->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
            sprite->updateDisplayedColor(m_tDisplayedColor);
            sprite->updateDisplayedOpacity(m_cDisplayedOpacity);
        }
        // Reused sprites need this too, as the same position may now show another character.
        sprite->setTextureRect(rect, false, rect.size);

        // Sprites are placed by their centre, in pixels until the final division. With the pen at
        // 10, xOffset 2, kerning -1 and a glyph 20 wide, x is 10 + 2 - 1 + 10 = 21, or 10.5 points
        // at scale factor 2. The height was already divided above, so it is multiplied back here.
        const float x = static_cast<float>(nextX + definition->xOffset + kerning) +
                        definition->rect.size.width * 0.5f;
        const float y = static_cast<float>(nextY + commonHeight - definition->yOffset) -
                        rect.size.height * 0.5f * csf;
        sprite->setPosition(CCPoint(x / csf, y / csf));

        // The kerning moves the pen as well as the picture, so all that follows on the line shifts
        // with it.
        nextX += static_cast<long long>(definition->xAdvance) + kerning;
        longestLine = std::max(longestLine, nextX);
        previous = c;
        lastDrawn = definition;
    }

    float width = 0.0f;
    if (lastDrawn) {
        width = static_cast<float>(longestLine);
        // The last picture reaches past the pen.
        if (lastDrawn->xAdvance < lastDrawn->rect.size.width)
            width += lastDrawn->rect.size.width - static_cast<float>(lastDrawn->xAdvance);
    }
    setContentSize(CCSize(width / csf, static_cast<float>(totalHeight) / csf));
}

// Wrapping and alignment.

float CCLabelBMFont::getLetterPosXLeft(CCSprite* sprite)
{
    // Edges are scaled so that they compare with m_fWidth, which is not. At position 21, width 20,
    // anchor 0.5 and scale 2 the left edge is 42 - 20 = 22 and the right edge 62.
    return sprite->getPosition().x * m_fScaleX -
           (sprite->getContentSize().width * m_fScaleX * sprite->getAnchorPoint().x);
}

float CCLabelBMFont::getLetterPosXRight(CCSprite* sprite)
{
    // Adding the anchor's share gives the right edge for a centred anchor, where both sides are
    // equal.
    return sprite->getPosition().x * m_fScaleX +
           (sprite->getContentSize().width * m_fScaleX * sprite->getAnchorPoint().x);
}

void CCLabelBMFont::updateLabel()
{
    // This puts every shown character back at its unwrapped, unshifted place. Wrapping measures
    // from there, and alignment adds to positions, so without it repeated calls would shift the
    // lines further each time.
    setString(m_sInitialString, false);
    if (m_fWidth > 0) wrapLines();
    if (m_pAlignment != kCCLabelBMFontAlignmentLeft) alignLines();
}

// Measures the unwrapped layout: a word whose right edge passes the width from the start of its
// line moves to the next line (or, breaking without spaces, each character that does not fit).
void CCLabelBMFont::wrapLines()
{
    const std::vector<unsigned short> whole = cc_utf16_vec_from_utf16_str(m_sString);
    const size_t n = whole.size();
    // multiline collects the text already settled, lastWord the word being read, which can still
    // move to the next line. The index i is the next unit of the text to take; j + skip is the tag
    // of the sprite being measured, with skip counting the tags that have no sprite.
    std::vector<unsigned short> multiline;
    std::vector<unsigned short> lastWord;
    bool startWord = false;
    bool startLine = false;
    float startOfWord = -1.0f;
    float startOfLine = -1.0f;
    size_t skip = 0;
    size_t i = 0;
    size_t j = 0;
    // Nothing on the current line yet: a character wider than the width goes on it all the same,
    // or breaking without spaces would start empty lines for ever.
    bool lineEmpty = true;

    const std::vector<CCSprite*> sprites = spritesByTag();
    const size_t childCount = m_pChildren ? m_pChildren->count() : 0;

    while (j < childCount) {
        // Tags without a sprite belong to line feeds and to characters the font lacks.
        size_t k = 0;
        CCSprite* sprite = nullptr;
        while (j + skip + k < sprites.size() && (sprite = sprites[j + skip + k]) == nullptr) ++k;
        if (sprite == nullptr) break;
        skip += k;

        // Left over from a longer text; it has no character now.
        if (!sprite->isVisible()) {
            ++j;
            continue;
        }
        if (i >= n) break;

        // The left edge of a word's first sprite is kept until the word ends. It also serves as
        // the line start as long as startLine is false.
        if (!startWord) startOfWord = getLetterPosXLeft(sprite);
        float lineStart = startLine ? startOfLine : startOfWord;
        bool brokeAtLineFeed = false;

        // Catch up with the sprite's position one unit at a time: every line feed breaks the line
        // (so empty lines stay) and a character the font lacks stays in its word.
        const size_t position = j + skip;
        for (; i < position && i < n; ++i) {
            if (whole[i] != kLineFeed) {
                lastWord.push_back(whole[i]);
                continue;
            }
            cc_utf8_trim_ws(&lastWord);
            lastWord.push_back(kLineFeed);
            append(multiline, lastWord);
            lastWord.clear();
            // In the measured layout x starts again at 0 after a line feed, so starts taken on the
            // line before would give wrong widths.
            startWord = startLine = false;
            startOfWord = startOfLine = lineStart = -1.0f;
            brokeAtLineFeed = true;
            lineEmpty = true;
        }
        if (i >= n) break;
        const unsigned short c = whole[i];

        // A space closes the word: from here on it can no longer be moved to another line. The
        // line start is carried over, and the next sprite opens a new word.
        if (isspace_unicode(c)) {
            lastWord.push_back(c);
            append(multiline, lastWord);
            lastWord.clear();
            startWord = false;
            startOfWord = -1.0f;
            startOfLine = lineStart;
            startLine = !brokeAtLineFeed;
            lineEmpty = false;
            ++i;
            ++j;
            continue;
        }

        if (getLetterPosXRight(sprite) - lineStart > m_fWidth && !(m_bLineBreakWithoutSpaces && lineEmpty)) {
            if (!m_bLineBreakWithoutSpaces) {
                // The word stays in lastWord and the break goes in before it. As startLine becomes
                // false, startOfWord is the new line start: with a width of 100 and a word from 80
                // to 150, the edge at 105 causes the break, and the word then measures 150 - 80 =
                // 70. A word wider than the width is not split.
                lastWord.push_back(c);
                if (cc_utf8_find_last_not_char(multiline, kSpace) != -1) {
                    cc_utf8_trim_ws(&multiline);
                    if (!multiline.empty()) multiline.push_back(kLineFeed);
                } else {
                    // Nothing but spaces, or nothing at all, stands before the word, so there is
                    // no line to end; the spaces are dropped.
                    multiline.clear();
                }
                startLine = false;
                startOfLine = -1.0f;
                startWord = !brokeAtLineFeed;
                lineEmpty = false;
                ++i;
                ++j;
                continue;
            }
            // The same sprite starts the next line.
            cc_utf8_trim_ws(&lastWord);
            lastWord.push_back(kLineFeed);
            append(multiline, lastWord);
            lastWord.clear();
            startWord = startLine = false;
            startOfWord = startOfLine = -1.0f;
            lineEmpty = true;
            continue;
        }

        lastWord.push_back(c);
        startOfLine = lineStart;
        startWord = startLine = !brokeAtLineFeed;
        lineEmpty = false;
        ++i;
        ++j;
    }

    // Positions after the last sprite (line feeds, characters the font lacks) stay too.
    if (i < n) lastWord.insert(lastWord.end(), whole.begin() + static_cast<std::ptrdiff_t>(i), whole.end());
    append(multiline, lastWord);
    unsigned short* wrapped = utf16StringFromVector(multiline);
    // Passing false replaces only the displayed text and keeps the caller's for later layouts. The
    // method copies its argument, so the buffer can be freed right after.
    setString(wrapped, false);
    delete[] wrapped;
}

// Moves each line so that its last character's right edge meets the content's right edge (right)
// or the line's middle meets the content's middle (centre).
void CCLabelBMFont::alignLines()
{
    const int n = cc_wcslen(m_sString);
    const std::vector<CCSprite*> sprites = spritesByTag();
    auto spriteAt = [&sprites](int tag) -> CCSprite* {
        return tag >= 0 && static_cast<size_t>(tag) < sprites.size() ? sprites[static_cast<size_t>(tag)] : nullptr;
    };

    // i counts the characters of finished lines and lineNumber the line feeds passed, so i +
    // lineNumber is where the current line starts. In "ab\ncd" the second line has i = 2 and
    // lineNumber = 1: its last tag is 2 + 2 - 1 + 1 = 4, the 'd'.
    int lineLength = 0;
    int lineNumber = 0;
    int i = 0;
    // The terminating zero is visited as well, since it ends the last line.
    for (int p = 0; p <= n; ++p) {
        const unsigned short c = m_sString[p];
        if (c != kLineFeed && c != 0) {
            ++lineLength;
            continue;
        }
        if (lineLength == 0) {
            ++lineNumber;
            continue;
        }

        CCSprite* last = spriteAt(i + lineLength - 1 + lineNumber);
        if (last == nullptr) continue;

        // Lines start near x = 0, so the last character's right edge serves as the line's width.
        // For a content 200 wide and a line of 120 the shift is 100 - 60 = 40 when centred and 80
        // when right-aligned. The content is as wide as the longest line, not m_fWidth.
        const float lineWidth = last->getPosition().x + last->getContentSize().width / 2.0f;
        float shift = 0.0f;
        if (m_pAlignment == kCCLabelBMFontAlignmentCenter) {
            shift = getContentSize().width / 2.0f - lineWidth / 2.0f;
        } else if (m_pAlignment == kCCLabelBMFontAlignmentRight) {
            shift = getContentSize().width - lineWidth;
        }
        if (shift != 0.0f) {
            for (int k = 0; k < lineLength; ++k) {
                if (CCSprite* sprite = spriteAt(i + k + lineNumber))
                    sprite->setPosition(sprite->getPosition() + CCPoint(shift, 0.0f));
            }
        }
        i += lineLength;
        ++lineNumber;
        lineLength = 0;
    }
}

void CCLabelBMFont::setAlignment(int alignment)
{
    m_pAlignment = alignment;
    updateLabel();
}

void CCLabelBMFont::setWidth(float width)
{
    m_fWidth = width;
    updateLabel();
}

void CCLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    m_bLineBreakWithoutSpaces = breakWithoutSpace;
    updateLabel();
}

void CCLabelBMFont::setScaleX(float scaleX)
{
    // The base goes first because updateLabel measures with the scale it stores.
    CCSpriteBatchNode::setScaleX(scaleX);
    updateLabel();
}

void CCLabelBMFont::setScaleY(float scaleY)
{
    CCSpriteBatchNode::setScaleY(scaleY);
    updateLabel();
}

void CCLabelBMFont::setScale(float scale)
{
    CCSpriteBatchNode::setScale(scale);
    updateLabel();
}

void CCLabelBMFont::setAnchorPoint(const CCPoint& point)
{
    // An unchanged anchor skips a whole layout.
    if (point.equals(m_obAnchorPoint)) return;
    CCSpriteBatchNode::setAnchorPoint(point);
    updateLabel();
}

// Colour and opacity.

bool CCLabelBMFont::isOpacityModifyRGB()
{
    return m_bIsOpacityModifyRGB;
}

// Characters created later take the stored value in createFontChars.
void CCLabelBMFont::setOpacityModifyRGB(bool value)
{
    m_bIsOpacityModifyRGB = value;
    if (m_pChildren == nullptr) return;
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_pChildren->objectAtIndex(i)))
            rgba->setOpacityModifyRGB(value);
    }
}

GLubyte CCLabelBMFont::getOpacity()
{
    return m_cRealOpacity;
}

GLubyte CCLabelBMFont::getDisplayedOpacity()
{
    return m_cDisplayedOpacity;
}

void CCLabelBMFont::setOpacity(GLubyte opacity)
{
    // With cascading off the value is stored but not pushed to the existing characters.
    m_cDisplayedOpacity = m_cRealOpacity = opacity;
    if (m_bCascadeOpacityEnabled) updateDisplayedOpacity(ccCascadedParentOpacity(m_pParent));
}

void CCLabelBMFont::updateDisplayedOpacity(GLubyte parentOpacity)
{
    // Computed from the real opacity each time, so repeated parent changes do not compound.
    m_cDisplayedOpacity = ccScaledOpacity(m_cRealOpacity, parentOpacity);
    ccCascadeOpacityToChildren(m_pChildren, m_cDisplayedOpacity);
}

bool CCLabelBMFont::isCascadeOpacityEnabled()
{
    return false;
}

void CCLabelBMFont::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
    // Only setOpacity reads this flag; changing it pushes nothing by itself.
    m_bCascadeOpacityEnabled = cascadeOpacityEnabled;
}

const ccColor3B& CCLabelBMFont::getColor()
{
    return m_tRealColor;
}

const ccColor3B& CCLabelBMFont::getDisplayedColor()
{
    return m_tDisplayedColor;
}

void CCLabelBMFont::setColor(const ccColor3B& color)
{
    // Works as setOpacity does: the real colour is kept for getColor, while the displayed one is
    // combined with the parent's and passed on.
    m_tDisplayedColor = m_tRealColor = color;
    if (m_bCascadeColorEnabled) updateDisplayedColor(ccCascadedParentColor(m_pParent));
}

void CCLabelBMFont::updateDisplayedColor(const ccColor3B& parentColor)
{
    m_tDisplayedColor = ccScaledColor(m_tRealColor, parentColor);
    ccCascadeColorToChildren(m_pChildren, m_tDisplayedColor);
}

bool CCLabelBMFont::isCascadeColorEnabled()
{
    return false;
}

void CCLabelBMFont::setCascadeColorEnabled(bool cascadeColorEnabled)
{
    m_bCascadeColorEnabled = cascadeColorEnabled;
}
