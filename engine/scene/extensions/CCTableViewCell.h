#pragma once

#include "scene/CCNode.h"
#include "scene/extensions/CCSortableObject.h"

// The node of one table row; its object ID is its index.
class CCTableViewCell : public CCNode, public CCSortableObject
{
public:
    // A cell that is not shown.
    static constexpr unsigned int kNoIndex = 0xffffffffu;

    CCTableViewCell() = default;

    // No index.
    void reset();
    unsigned int getIdx() const { return m_uIdx; }
    void setIdx(unsigned int idx) { m_uIdx = idx; }
    void setObjectID(unsigned int objectID) override;
    unsigned int getObjectID() override;

private:
    unsigned int m_uIdx = kNoIndex;
};
