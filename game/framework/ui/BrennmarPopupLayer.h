#pragma once

#include <functional>

#include "framework/ui/MIPopupLayer.h"
#include "scene/menus/CCMenuItem.h"

class BrennmarPopupHost;
class MILabelTTF;
class MIMenu;

// The game's popup base: appear and close animations in three styles, close and help buttons, a
// title bar and the hooks that tell the main layer below when popups appear and all have closed.
class BrennmarPopupLayer : public MIPopupLayer
{
public:
    // 0 slides in from the left, 1 from below, 2 pops up scaled; any other value (the game uses
    // -1) shows and closes at once.
    enum AnimationStyle
    {
        kSlideFromLeft = 0,
        kSlideFromBelow = 1,
        kScalePop = 2,
        kNoAnimation = -1
    };

    BrennmarPopupLayer() = default;
    ~BrennmarPopupLayer() override;

    // Every dialog overrides it, calls it first and then builds its content.
    bool show(int argument) override;
    // A returning popup (its child has left) becomes visible again and only animates.
    void playShowAnimation(bool returning) override;
    // Mode 1 removes the popup when the animation has ended, any other mode hides it; either way
    // the pending popup opens then.
    void close(int mode) override;

    // Marks the popup closing and closes it for good (the pending popup, if any, follows).
    virtual void onCloseButtonClicked();
    // The guide tip triggered for this popup's tag, through the installed hook.
    virtual void showLayerFeatureTip();
    // The popup's help file ("worker.hlp"); empty when it has none.
    virtual const char* getHelpFileName() { return ""; }
    virtual int getAnimationStyle() { return m_animationStyle; }
    virtual void setAnimationStyle(int style) { m_animationStyle = style; }
    // A closing popup no longer counts as open.
    virtual bool isClosing() { return m_closing; }
    virtual void setClosing(bool closing) { m_closing = closing; }

    // Dialogs multiply their panel widths by it so that panels keep their shape on windows wider
    // than 3:2.
    static float getAspectScale();

    // Buttons at the top corners of a centred panel w x h (fractions of the popup), each in its
    // own menu at this popup's touch priority, above the content.
    void addCloseAndHelpButtons(float w, float h);
    void addCloseButton(float w, float h);
    void addHelpButton(float w, float h);
    void onCloseButton(CCObject* sender = nullptr);
    // This popup hides while the help viewer for its help file is open.
    void onHelpButton(CCObject* sender = nullptr);

    // Above a centred panel of height h.
    void addTitleBackgroundImage(const char* image, float unused, float h);
    // A title plate above a centred panel of height h, with the text on it.
    void addTitle(const char* text, float h);
    void setTitle(const char* text);
    MILabelTTF* getTitleLabel() { return m_titleLabel; }

    // What the screens install: the help viewer of a help file (autoreleased; null shows
    // nothing) and the guide tip triggered for a popup's layer id. Empty: no viewer, no tip.
    using HelpPopupFactory = std::function<MIPopupLayer*(const char* helpFileName)>;
    static void setHelpPopupFactory(HelpPopupFactory factory);
    using FeatureTipHook = std::function<void(int layerId)>;
    static void setFeatureTipHook(FeatureTipHook hook);

protected:
    // The help viewer for the file from the factory the game installs, autoreleased.
    virtual MIPopupLayer* createHelpPopup(const char* helpFileName);

private:
    MIMenu* addCornerButton(const char* image, float x, float y, SEL_MenuHandler action);
    void onShowFinished();
    void onCloseFinishedRemove();
    void onCloseFinishedHide();
    // The game's popups on the main layer that are not closing.
    static int countOpenPopups(BrennmarPopupHost* mainLayer);

    int m_animationStyle = kSlideFromBelow;
    MILabelTTF* m_titleLabel = nullptr;
    bool m_closing = false;
};
