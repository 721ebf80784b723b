#pragma once

#include "framework/ui/MINode.h"

class VIP;

// One VIP level's privilege page: the gold still to charge to reach it, then one line per effect.
// A page whose lines do not fit grows downwards, keeping a bottom margin of a tenth of its height.
class VipDetailLayer : public MINode
{
public:
    VipDetailLayer() = default;
    ~VipDetailLayer() override;

    // Sized and placed by the rectangle in the size parent, which it is not added to.
    // Autoreleased.
    static VipDetailLayer* create(VIP* vip, const CCRect& relativeRect, CCNode* sizeParent);
    bool init() override;

    VIP* getVip() const { return m_vip; }

private:
    VIP* m_vip = nullptr;
};
