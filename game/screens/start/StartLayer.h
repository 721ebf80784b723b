#pragma once

#include "screens/common/ScreenTags.h"
#include "screens/main/BrennmarMainLayer.h"

// The title screen and the first main layer of every run: the title picture, the logo and the
// version over the title music. On the first entry of a run it opens the resource update and
// data loading popup, on every later one the welcome popup. Its popups handle logins, registers
// and disconnects themselves, and a concurrent login shows nothing here.
class StartLayer : public BrennmarMainLayer
{
public:
    static constexpr int kTag = ScreenTag::kStart;
    static constexpr const char* kVersion = "v1.0.1";
    static constexpr float kForeignFontScale = 0.75f;
    // The start-up popups' pictures that the first start loads to stay for the whole run.
    static constexpr const char* kResidentImages[] = {"bg_popup_13.png", "line_gray.png", "bg_button_7.png",
                                                      "border_screen_h.png", "border_screen_v.png"};

    // On the first start of a run the start-up images and the string table load at once and the
    // layer comes initialised in a scene of its own (its parent); later ones are bare, for
    // MI::replaceMainLayer. Autoreleased.
    static StartLayer* create();
    // Has the pictures of the first start screen decoded on a worker meanwhile (while the window
    // opens), so that the screen's first frame only uploads them; then the loading popup's fixed
    // resident art.
    static void prefetchFirstPictures();

    StartLayer();

    bool init() override;
    void onEnterTransitionDidFinish() override;

    // True until the first start screen of the process has entered.
    static bool isFirstStart();
    // For tests that play a run's start again.
    static void setFirstStart(bool first);
};
