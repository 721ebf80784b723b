/*
 * Lays out an amount as a row of up to three pieces: a cross image, digits cut from a character
 * map, and a k or m image. create sizes and places the node before initWithAmount, because
 * setAmount reads the content size to align the row. Each setAmount drops the old pieces, builds
 * new ones and then positions them from their measured widths. The node holds its own reference to
 * each piece besides the one its child list has.
 */
#include "framework/ui/AmountSprite.h"

#include <cstdio>
#include <cstring>

#include "core/CCLog.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MISprite.h"

namespace {

struct CharMapGeometry
{
    const char* prefix;
    int itemWidth;
    int itemHeight;
    int firstChar;
};

// A prefix must match an entry exactly to get digits. Each entry gives the size of one glyph cell
// and the character of the first cell.
constexpr CharMapGeometry kCharMaps[] = {
    {"char_map_teal_frame", 14, 17, '-'},
    {"char_map_white_frame", 17, 22, '-'},
};

const CharMapGeometry* charMapFor(const std::string& prefix)
{
    for (const CharMapGeometry& map : kCharMaps) {
        if (prefix == map.prefix) return &map;
    }
    return nullptr;
}

// Takes the pointer by reference so that it ends up null: setAmount may not make a new piece, and
// later code tests for null.
template <typename Piece>
void dropPiece(Piece*& piece)
{
    if (piece == nullptr) return;
    piece->removeFromParentAndCleanup(true);
    piece->release();
    piece = nullptr;
}

}  // namespace

AmountSprite::~AmountSprite()
{
    // The children may already be gone from the node; these releases give back the references
    // taken in setAmount.
    if (m_cross != nullptr) m_cross->release();
    if (m_digits != nullptr) m_digits->release();
    if (m_suffix != nullptr) m_suffix->release();
}

AmountSprite* AmountSprite::create(int64_t amount, bool showCross, bool useSuffix, const char* prefix,
                                   const CCRect& relativeRect, CCNode* parent, int alignment)
{
    auto* sprite = new AmountSprite();
    sprite->autorelease();
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    sprite->setContentSize(rect.size);
    sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
    sprite->setPosition(rect.origin);
    parent->addChild(sprite);
    sprite->initWithAmount(amount, showCross, useSuffix, prefix, alignment);
    return sprite;
}

bool AmountSprite::initWithAmount(int64_t amount, bool showCross, bool useSuffix, const char* prefix,
                                  int alignment)
{
    CCNode::init();
    m_showCross = showCross;
    m_useSuffix = useSuffix;
    m_prefix = prefix;
    m_alignment = alignment;
    setAmount(amount);
    return true;
}

void AmountSprite::setAmount(int64_t amount)
{
    const float width = getContentSize().width;
    const std::string crossImage = m_prefix + "_cross.png";
    const float crossRatio = imageWidthRatio(crossImage.c_str(), 1.0f, this);

    const char* suffix = nullptr;
    if (m_useSuffix) {
        // The limits lie one above the round numbers: 1000 is drawn whole, while 1001 becomes 1.0
        // with k. They must match the limits that pick the digit text below, or number and suffix
        // would disagree.
        if (amount >= 1000001) {
            suffix = "m";
        } else if (amount >= 1001) {
            suffix = "k";
        }
    }
    char suffixImage[128] = "";
    float suffixRatio = 0;
    if (suffix != nullptr) {
        std::snprintf(suffixImage, sizeof suffixImage, "%s_%s.png", m_prefix.c_str(), suffix);
        suffixRatio = imageWidthRatio(suffixImage, 1.0f, this);
    }

    dropPiece(m_cross);
    float crossWidth = 0;
    if (m_showCross) {
        m_cross = MISprite::create(crossImage.c_str(), CCRect(0, 0.5f, crossRatio, 1), this, 1);
        m_cross->retain();
        crossWidth = m_cross->boundingBox().size.width;
    }

    dropPiece(m_digits);
    float digitsWidth = 0;
    if (const CharMapGeometry* map = charMapFor(m_prefix)) {
        // The image and cell size are set ahead of create, which is not given them.
        MILabelAtlas::setCharMap((m_prefix + ".png").c_str(), map->itemWidth, map->itemHeight,
                                 map->firstChar);
        char text[32];
        if (m_useSuffix && amount >= 1000001) {
            std::snprintf(text, sizeof text, "%.1f",
                          static_cast<double>(static_cast<float>(amount) / 1000000.0f));
        } else if (m_useSuffix && amount >= 1001) {
            // One decimal is kept: 1500 gives 1.5, to stand before the k image.
            std::snprintf(text, sizeof text, "%.1f",
                          static_cast<double>(static_cast<float>(amount) / 1000.0f));
        } else {
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(amount));
        }
        m_digits = MILabelAtlas::create(text, CCRect(0, 0.5f, 1, 1), this, 1, 1, 1);
        m_digits->retain();
        digitsWidth = m_digits->boundingBox().size.width;
    } else {
        // Without the map's geometry the glyphs cannot be cut out of the image.
        CCLog("AmountSprite: no character map for %s", m_prefix.c_str());
    }

    dropPiece(m_suffix);
    float suffixWidth = 0;
    if (suffix != nullptr) {
        m_suffix = MISprite::create(suffixImage, CCRect(0, 0.5f, suffixRatio, 1), this, 1);
        m_suffix->retain();
        suffixWidth = m_suffix->boundingBox().size.width;
    }

    const float total = crossWidth + digitsWidth + suffixWidth;
    // Positions are the centres of the pieces, so the row starts half of its first piece in from
    // the left. For widths 20, 40 and 10 in a box of 100, centring gives x = 10 + 50 - 35 = 25 for
    // the cross, 55 for the digits and 80 for the suffix: the row spans 15 to 85.
    const float first = crossWidth > 0 ? crossWidth : digitsWidth;
    float x = first / 2;
    if (m_alignment == 1) {
        x += width / 2 - total / 2;
    } else if (m_alignment == 2) {
        x += width - total;
    }
    // A cross image that is not loaded takes no room: the digits come first then.
    if (m_cross != nullptr && crossWidth > 0) {
        m_cross->setPositionX(x);
        x += crossWidth / 2 + digitsWidth / 2;
    }
    if (m_digits != nullptr) m_digits->setPositionX(x);
    // Still right without digits: their width is then 0 and the suffix follows the cross directly.
    if (m_suffix != nullptr) m_suffix->setPositionX(x + digitsWidth / 2 + suffixWidth / 2);
}

// The pieces touch each other, so the sum of their widths is the width of the row. It may exceed
// the node's own width, as setAmount does not shrink the row to fit.
float AmountSprite::getContentWidth()
{
    float width = 0;
    if (m_cross != nullptr) width += m_cross->boundingBox().size.width;
    if (m_digits != nullptr) width += m_digits->boundingBox().size.width;
    if (m_suffix != nullptr) width += m_suffix->boundingBox().size.width;
    return width;
}
