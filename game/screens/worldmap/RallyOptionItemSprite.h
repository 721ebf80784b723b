#pragma once

#include <cstdint>
#include <string>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

// One waiting time of the rally options: its icon, its text and an invisible button over it that
// hands the tile's position on to the march preparation.
class RallyOptionItemSprite : public MINode
{
public:
    // Laid out in and added to the parent, the rally popup, which makes a tile only for an entry
    // of the durations list. Autoreleased.
    static RallyOptionItemSprite* create(int32_t index, const CCRect& relativeRect, int touchPriority, CCNode* parent);

    // The icon and text of a waiting time in milliseconds.
    static const char* iconOf(int64_t duration);
    static std::string durationText(int64_t duration);

    int32_t getIndex() const { return m_index; }
    void onTouched(CCObject* sender = nullptr);

private:
    explicit RallyOptionItemSprite(int32_t index) : m_index(index) {}
    // The tile's pieces, at the touch priority given to create.
    bool init() override;

    int32_t m_index;
};
