#pragma once

#include "framework/ui/MINode.h"

class MILabelTTF;
class MIScale9Sprite;

// The game-wide transient message: a strip in the middle of the screen showing a text for one
// second, then fading out over the next. A new message replaces the one shown at once.
class ToastSprite : public MINode
{
public:
    // The tag of the one toast node of a scene.
    static constexpr int kTag = 100000;

    ToastSprite();
    ~ToastSprite() override;

    // Shows the text on the scene of the current main layer, above the layer and its popups.
    // Without a main layer on stage the text is dropped with a log line.
    static void showToast(const char* text);

    bool init() override;
    // Replaces what the toast shows.
    void init(const char* text);

private:
    MIScale9Sprite* m_background = nullptr;
    MILabelTTF* m_label = nullptr;
};
