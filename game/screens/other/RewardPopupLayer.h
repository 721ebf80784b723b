#pragma once

#include "framework/ui/BrennmarPopupLayer.h"

class CCArray;
class CCString;

// Tells the player what he received: a title and one column per reward (name, icon, amount),
// the reward sound, and one button that closes it. An opener that passes a result tag other
// than -1 hears of the dismissal as a message-box answer on the current main layer.
class RewardPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kNoResultTag = -1;
    static constexpr int kOkButton = 1001;

    // The title is never null.
    RewardPopupLayer(CCString* title, int resultTag, CCArray* rewards);
    ~RewardPopupLayer() override;

    // Title already looked up; rewards may be null. Autoreleased.
    static RewardPopupLayer* create(const char* title, int resultTag, CCArray* rewards);

    bool show(int argument) override;
    void onOkClicked(CCObject* sender);

    int getShownCount() const { return m_shown; }
    float getPanelWidth() const { return m_panelWidth; }

private:
    CCString* m_title = nullptr;
    int m_resultTag = kNoResultTag;
    CCArray* m_rewards = nullptr;
    int m_shown = 0;
    float m_panelWidth = 0;
};
