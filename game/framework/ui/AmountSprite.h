#pragma once

#include <cstdint>
#include <string>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class MILabelAtlas;
class MISprite;

// An item or troop amount in character-map digits, optionally after a cross image and before a
// k or m suffix image. The images come from a prefix P: P_cross.png, P_k.png, P_m.png and the
// digit map P.png; only the prefixes with a known map geometry are supported
// ("char_map_teal_frame", "char_map_white_frame").
class AmountSprite : public MINode
{
public:
    ~AmountSprite() override;

    // Fills the rectangle of the parent, to which it is added. Alignment of the whole row:
    // 0 left, 1 centre, 2 right. Autoreleased.
    static AmountSprite* create(int64_t amount, bool showCross, bool useSuffix, const char* prefix,
                                const CCRect& relativeRect, CCNode* parent, int alignment);

    virtual bool initWithAmount(int64_t amount, bool showCross, bool useSuffix, const char* prefix,
                                int alignment);
    // Rebuilds the row.
    void setAmount(int64_t amount);
    // Cross, digits and suffix as drawn, in the widget's space.
    float getContentWidth();

private:
    bool m_showCross = true;
    bool m_useSuffix = true;
    std::string m_prefix;
    int m_alignment = 0;
    MISprite* m_cross = nullptr;
    MILabelAtlas* m_digits = nullptr;
    MISprite* m_suffix = nullptr;
};
