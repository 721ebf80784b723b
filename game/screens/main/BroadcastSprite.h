#pragma once

#include "framework/ui/MINode.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class MILabelTTF;
class MIScale9Sprite;
class MISprite;

// The banner over the running scene that shows one broadcast text at a time: it fades in, stays
// and fades out. A new text replaces the one on screen at once.
class BroadcastSprite : public MINode
{
public:
    static constexpr int kTag = ScreenTag::kBroadcast;
    static constexpr int kZOrder = 2;
    // Seconds of each step of a text's show.
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kStaySeconds = 1.5f;

    BroadcastSprite();
    ~BroadcastSprite() override;

    // Shows the text on the scene of the current main layer; nothing without one.
    static void showBroadcast(const char* text);

    bool init() override;
    void addText(const char* text);
    // Clears the banner and starts the next pending text, if any.
    void showNext();

    MILabelTTF* getLabel() { return m_label; }
    MIScale9Sprite* getPanel() { return m_panel; }
    MISprite* getWing() { return m_wing; }

private:
    void clear();

    CCArray* m_texts = nullptr;
    MISprite* m_wing = nullptr;
    MIScale9Sprite* m_panel = nullptr;
    MILabelTTF* m_label = nullptr;
};
