#pragma once

#include <cstdint>

#include "core/CCTouchDelegate.h"
#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/ScreenTags.h"

class CCSprite;
class FeatureTipGroup;
class MILabelTTF;

// Leads a new player through a screen: the guide with a text box, one tip per tap, and a bobbing
// pointer with a pulsing glow over the control the tip is about. Lies above every open popup and
// takes every touch while tips remain; the tap that dismisses the last tip reaches the screen.
// The group counts as shown for the account as soon as the layer exists.
class FeatureTipLayer : public MINode, public CCTouchDelegate
{
public:
    static constexpr int kTag = ScreenTag::kFeatureTip;
    static constexpr int64_t kIgnoreTapsMillis = 500;
    static constexpr int kPointerZOrder = 10000;

    FeatureTipLayer() = default;
    ~FeatureTipLayer() override;

    // On the current main layer over the whole screen; null (with a log line) when the group is
    // unknown or has no tips (the data is a downloaded file). Autoreleased.
    static FeatureTipLayer* create(int32_t groupId);

    bool initWithGroup(FeatureTipGroup* group);
    void showCurrentTip();
    // The target in fractions of the layer.
    void showPointer(const CCPoint& target);
    void hidePointer();
    // Leaves once the group's condition no longer holds.
    void updateByData() override;

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch*, CCEvent*) override {}
    void ccTouchEnded(CCTouch*, CCEvent*) override {}
    void ccTouchCancelled(CCTouch*, CCEvent*) override {}
    void ccTouchesBegan(CCSet*, CCEvent*) override {}
    void ccTouchesMoved(CCSet*, CCEvent*) override {}
    void ccTouchesEnded(CCSet*, CCEvent*) override {}
    void ccTouchesCancelled(CCSet*, CCEvent*) override {}
    void onExit() override;

    int32_t getGroupId() const;
    int getTipIndex() const { return m_index; }
    CCSprite* getNpc() const { return m_npc; }
    MILabelTTF* getTextLabel() const { return m_label; }
    CCSprite* getPointer() const { return m_pointer; }
    CCSprite* getGlow() const { return m_glow; }
    const CCPoint& getPointerTarget() const { return m_target; }

private:
    void leave();
    void removeTipNodes();

    FeatureTipGroup* m_group = nullptr;
    int m_index = 0;
    int64_t m_tappableAt = 0;
    CCSprite* m_npc = nullptr;
    CCSprite* m_textBox = nullptr;
    MILabelTTF* m_label = nullptr;
    CCSprite* m_pointer = nullptr;
    CCSprite* m_glow = nullptr;
    CCPoint m_target{-1, -1};
    bool m_registered = false;
};
