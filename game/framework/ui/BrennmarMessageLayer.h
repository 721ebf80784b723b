#pragma once

#include "framework/ui/MIMessageLayer.h"

// The game's message box: the text on a panel over a divider, with gold-lettered OK (and cancel)
// buttons below. It pops in and, once a button is pressed, shrinks away before it reports. Needs
// "bg_popup_13.png", "line_gray.png" and "bg_button_7.png" loaded.
class BrennmarMessageLayer : public MIMessageLayer
{
public:
    static constexpr int kDefaultTag = 300000;

    BrennmarMessageLayer() { setTag(kDefaultTag); }

    bool buildContent(CCArray* buttons, const char* text, int mode, int extra, CCObject* userData,
                      int tag) override;
    // Pops in; the dim layer goes just below the box.
    void playShowAnimation(bool returning) override;
    // Shrinks away, reports the answer and leaves.
    void close(int mode) override;

private:
    void onCloseFinished();
};
