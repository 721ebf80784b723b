#pragma once

#include "core/CCObject.h"

class CCNode;

// One tab of a radio group: the node shown while it is chosen and the one shown otherwise.
class MIRadioGroupItem : public CCObject
{
public:
    // Both are retained; the off node may be null.
    MIRadioGroupItem(CCNode* onNode, CCNode* offNode);
    ~MIRadioGroupItem() override;

    CCNode* getOnNode() const { return m_onNode; }
    CCNode* getOffNode() const { return m_offNode; }

private:
    CCNode* m_onNode = nullptr;
    CCNode* m_offNode = nullptr;
};
