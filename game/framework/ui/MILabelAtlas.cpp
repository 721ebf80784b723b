/*
 * Draws text with glyphs from a shared character map and fits it into m_layoutRect, whose origin
 * stays the requested centre rather than the place where the text ends up. A number is formatted
 * and then takes the same path as a text: setString changes the glyphs, setContentSize rescales
 * them to the rectangle's height, and setPosition aligns the result. The map is read once, while a
 * label is initialised, so a later setCharMap leaves existing labels as they are.
 */
#include "framework/ui/MILabelAtlas.h"

#include <string>

#include "framework/MIUtils.h"

namespace {

struct CharMap
{
    std::string imageFile;
    unsigned int itemWidth = 0;
    unsigned int itemHeight = 0;
    unsigned int firstChar = 0;
};

// A function-local static is built on first use, so the map exists whatever the order in which
// other statics are initialised.
CharMap& charMap()
{
    static CharMap map;
    return map;
}

// A plain cast would turn -1 into 4294967295, so negative values become 0 instead.
unsigned int nonNegative(int value)
{
    return value > 0 ? static_cast<unsigned int>(value) : 0u;
}

}  // namespace

void MILabelAtlas::setCharMap(const char* imageFile, int itemWidth, int itemHeight, int firstChar)
{
    CharMap& map = charMap();
    map.imageFile = imageFile;
    // A size of 0 makes the engine refuse the map: such labels show nothing.
    map.itemWidth = nonNegative(itemWidth);
    map.itemHeight = nonNegative(itemHeight);
    map.firstChar = nonNegative(firstChar);
}

MILabelAtlas* MILabelAtlas::create(const char* text, const CCRect& relativeRect, CCNode* parent, int hAlignment,
                                   int vAlignment, int add)
{
    auto* label = new MILabelAtlas();
    label->initWithText(text, relativeRect, parent, 2, hAlignment, vAlignment);
    label->autorelease();
    if (add == 1) parent->addChild(label);
    return label;
}

MILabelAtlas* MILabelAtlas::createWithNumber(int64_t value, const CCRect& relativeRect, CCNode* parent, int style,
                                             int hAlignment, int vAlignment, int add)
{
    auto* label = new MILabelAtlas();
    label->initWithNumber(value, relativeRect, parent, style, hAlignment, vAlignment);
    label->autorelease();
    if (add == 1) parent->addChild(label);
    return label;
}

bool MILabelAtlas::initWithText(const char* text, const CCRect& relativeRect, CCNode* parent, int style,
                                int hAlignment, int vAlignment)
{
    // Must come before initWithString: the engine sets the content size during it, and the
    // setContentSize override reads this rectangle's height.
    m_layoutRect = relativeRectFromRect(relativeRect, parent);
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_style = style;

    // Seventeen zeros also make room in the atlas for the longest number.
    const char* shown = text[0] != '\0' ? text : "00000000000000000";
    const CharMap& map = charMap();
    initWithString(shown, map.imageFile.empty() ? nullptr : map.imageFile.c_str(), map.itemWidth,
                   map.itemHeight, map.firstChar);

    // The half-width and half-height terms in setPosition hold only for a centre anchor.
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setPosition(m_layoutRect.origin);
    return true;
}

bool MILabelAtlas::initWithNumber(int64_t value, const CCRect& relativeRect, CCNode* parent, int style,
                                  int hAlignment, int vAlignment)
{
    initWithText("", relativeRect, parent, style, hAlignment, vAlignment);
    setNumber(value);
    return true;
}

bool MILabelAtlas::isTimeFormat() const
{
    // Styles 0 and 1 are the time styles; MIActionLabelTimerTo asks this to choose the wall clock
    // over the frame progress.
    return m_style < 2;
}

int64_t MILabelAtlas::getNumber() const
{
    return m_number;
}

void MILabelAtlas::setNumber(int64_t value)
{
    m_number = value;
    setString(formatNumberText(value, m_style, m_kThreshold, m_mThreshold).c_str());
}

void MILabelAtlas::setString(const char* text)
{
    CCLabelAtlas::setString(text);
    // A new text usually has another width, so it is aligned again from the requested point.
    // Starting from the aligned position would shift the label with each change.
    setPosition(m_layoutRect.origin);
}

void MILabelAtlas::setPosition(const CCPoint& point)
{
    m_layoutRect.origin = point;
    // The bounding box includes the scale, so this is the size as shown. For a rectangle 200 wide
    // centred at x 300 and a text 80 wide, left alignment gives 300 - 100 + 40 = 240 and right
    // gives 360, so the text touches the matching edge. The y axis points up, which is why top
    // alignment adds.
    const CCSize box = boundingBox().size;
    const CCSize& rect = m_layoutRect.size;

    float x = point.x;
    if (m_hAlignment == 0) x = point.x - rect.width / 2 + box.width / 2;
    if (m_hAlignment == 2) x = point.x + rect.width / 2 - box.width / 2;
    float y = point.y;
    if (m_vAlignment == 0) y = point.y + rect.height / 2 - box.height / 2;
    if (m_vAlignment == 2) y = point.y - rect.height / 2 + box.height / 2;
    CCLabelAtlas::setPosition(CCPoint(x, y));
}

const CCPoint& MILabelAtlas::getPosition()
{
    return m_layoutRect.origin;
}

void MILabelAtlas::setContentSize(const CCSize& size)
{
    CCLabelAtlas::setContentSize(size);
    // The text is always exactly as high as the rectangle.
    if (size.height != 0) setScale(m_layoutRect.size.height / size.height);
}
