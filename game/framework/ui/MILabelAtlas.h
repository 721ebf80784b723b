#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/MIActionLabelTimerDelegate.h"
#include "scene/labels/CCLabelAtlas.h"

// The game's character-map label: its text is scaled to the height of a rectangle given in
// fractions of the parent's content size and aligned inside that rectangle; a new text keeps the
// alignment (a right-aligned number keeps its right edge). It shows a text or a number in one of
// formatNumber's styles. Every label is made with the class-wide character map current at that
// moment (set it first). The parent must not be null. Alignments: 0 left, 1 centre, 2 right;
// 0 top, 1 centre, 2 bottom.
class MILabelAtlas : public CCLabelAtlas, public MIActionLabelTimerDelegate
{
public:
    // The map used by the labels made from now on: glyphs of itemWidth x itemHeight pixels, the
    // first one showing firstChar.
    static void setCharMap(const char* imageFile, int itemWidth, int itemHeight, int firstChar);

    // A plain text (style 2); an empty text shows seventeen zeros. Added to the parent when add
    // is 1. Autoreleased.
    static MILabelAtlas* create(const char* text, const CCRect& relativeRect, CCNode* parent, int hAlignment,
                                int vAlignment, int add);
    static MILabelAtlas* createWithNumber(int64_t value, const CCRect& relativeRect, CCNode* parent, int style,
                                          int hAlignment, int vAlignment, int add);

    virtual bool initWithText(const char* text, const CCRect& relativeRect, CCNode* parent, int style,
                              int hAlignment, int vAlignment);
    virtual bool initWithNumber(int64_t value, const CCRect& relativeRect, CCNode* parent, int style,
                                int hAlignment, int vAlignment);
    bool isTimeFormat() const override;
    int64_t getNumber() const override;
    // A plain-text label, which has no number style, shows the number in full.
    void setNumber(int64_t value) override;
    // 0 never abbreviates.
    virtual int64_t getKThreshold() const { return m_kThreshold; }
    virtual void setKThreshold(int64_t threshold) { m_kThreshold = threshold; }
    virtual int64_t getMThreshold() const { return m_mThreshold; }
    virtual void setMThreshold(int64_t threshold) { m_mThreshold = threshold; }

    // Re-aligns the new text in the rectangle.
    void setString(const char* text) override;
    // The point is the rectangle's new centre; the text is placed inside it by the alignments.
    using CCLabelAtlas::setPosition;
    void setPosition(const CCPoint& point) override;
    // The requested point, not where the aligned text stands.
    const CCPoint& getPosition() override;
    using CCLabelAtlas::getPosition;
    // Rescales the text to the rectangle's height.
    void setContentSize(const CCSize& size) override;

    // In the parent's space, the origin being the requested point.
    const CCRect& getLayoutRect() const { return m_layoutRect; }

private:
    int m_style = 2;
    int64_t m_number = 0;
    CCRect m_layoutRect;
    int m_hAlignment = 1;
    int m_vAlignment = 1;
    int64_t m_kThreshold = 0;
    int64_t m_mThreshold = 0;
};
