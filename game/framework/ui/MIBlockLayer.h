#pragma once

#include "framework/ui/MIPopupLayer.h"

class CCArray;

// An invisible modal layer that swallows touches while the main screen plays an animation,
// except those on the allowed nodes (or every touch when pass-all is set and none is allowed).
class MIBlockLayer : public MIPopupLayer
{
public:
    MIBlockLayer();
    ~MIBlockLayer() override;

    // A new block layer, already shown on the current main layer; autoreleased. Null when no
    // main layer is current.
    static MIBlockLayer* create(bool dimmed);

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;

    // A touch that goes through; node is null for a pass-all touch.
    virtual void onAllowedNodeTouched(CCNode* node);
    virtual bool isPassAll() { return m_passAll; }
    virtual void setPassAll(bool passAll) { m_passAll = passAll; }

    CCArray* getAllowedNodes() { return m_allowedNodes; }

private:
    CCArray* m_allowedNodes;
    bool m_passAll = false;
};
