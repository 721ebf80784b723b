#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/MIActionLabelTimerDelegate.h"
#include "scene/labels/CCLabelTTF.h"

// The game's system-font label: a box given in fractions of its parent's content size (centred on
// the rectangle's point), the font size a fraction of the parent's height. It shows a text or a
// number in one of formatNumber's styles, optionally over a black drop shadow or a black one-point
// outline. The parent must not be null. Alignments: 0 left, 1 centre, 2 right; 0 top, 1 centre,
// 2 bottom.
class MILabelTTF : public CCLabelTTF, public MIActionLabelTimerDelegate
{
public:
    // A plain text (style 2); added to the parent when add is 1. Autoreleased.
    static MILabelTTF* create(const char* text, float fontFraction, const CCRect& relativeRect, CCNode* parent,
                              int add, int hAlignment, int vAlignment);
    static MILabelTTF* createWithNumber(int64_t value, float fontFraction, const CCRect& relativeRect,
                                        CCNode* parent, int style, int add, int hAlignment, int vAlignment);

    virtual bool initWithText(const char* text, float fontFraction, const CCRect& relativeRect, CCNode* parent,
                              int style, int hAlignment, int vAlignment);
    virtual bool initWithNumber(int64_t value, float fontFraction, const CCRect& relativeRect, CCNode* parent,
                                int style, int hAlignment, int vAlignment);
    bool isTimeFormat() const override;
    int64_t getNumber() const override;
    // A plain-text label, which has no number style, shows the number in full.
    void setNumber(int64_t value) override;
    // 0 never abbreviates.
    virtual int64_t getKThreshold() const { return m_kThreshold; }
    virtual void setKThreshold(int64_t threshold) { m_kThreshold = threshold; }
    virtual int64_t getMThreshold() const { return m_mThreshold; }
    virtual void setMThreshold(int64_t threshold) { m_mThreshold = threshold; }

    // The shadow and outline copies follow the new text.
    void setString(const char* text) override;

    // A black copy 2 points below the text, made on the first call.
    void enableShadow();
    // Four black copies one point above, below, left and right of the text.
    void enableOutline();

    int getStyle() const { return m_style; }
    CCLabelTTF* getShadowLabel() const { return m_shadowLabel; }
    // 0 above, 1 below, 2 left, 3 right; null until the outline is enabled, and for other indices.
    CCLabelTTF* getOutlineLabel(int index) const
    {
        return index >= 0 && index < 4 ? m_outlineLabels[index] : nullptr;
    }

private:
    // A black, empty child drawn behind the text, with this label's font, box and alignment as they
    // are now; later changes of the label's font don't reach it.
    CCLabelTTF* makeCopy();
    void placeCopy(CCLabelTTF* copy, float dx, float dy);

    int m_style = 2;
    int64_t m_number = 0;
    int64_t m_kThreshold = 0;
    int64_t m_mThreshold = 0;
    bool m_shadowed = false;
    CCLabelTTF* m_shadowLabel = nullptr;
    bool m_outlined = false;
    CCLabelTTF* m_outlineLabels[4] = {nullptr, nullptr, nullptr, nullptr};
};
