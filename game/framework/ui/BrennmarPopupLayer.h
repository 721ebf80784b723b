#pragma once

#include "framework/ui/MIPopupLayer.h"

class BrennmarMainLayer;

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
    ~BrennmarPopupLayer() override = default;

    // Every dialog overrides it, calls it first and then builds its content.
    bool show(int argument) override;
    // A returning popup (its child has left) becomes visible again and only animates.
    void playShowAnimation(bool returning) override;
    // Mode 1 removes the popup when the animation has ended, any other mode hides it; either way
    // the pending popup opens then.
    void close(int mode) override;

    // Marks the popup closing and closes it for good (the pending popup, if any, follows).
    virtual void onCloseButtonClicked();
    // The guide tip triggered for this popup's tag. Nothing yet: the feature-unlock data and the
    // tip overlay do not exist.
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

    void onCloseButton(CCObject* sender = nullptr);
    // This popup hides while the help viewer for its help file is open.
    void onHelpButton(CCObject* sender = nullptr);

    // Above a centred panel of height h.
    void addTitleBackgroundImage(const char* image, float unused, float h);

protected:
    // The help viewer for the file, autoreleased; null while the game has none.
    virtual MIPopupLayer* createHelpPopup(const char* helpFileName);

private:
    void onShowFinished();
    void onCloseFinishedRemove();
    void onCloseFinishedHide();
    // The game's popups on the main layer that are not closing.
    static int countOpenPopups(BrennmarMainLayer* mainLayer);

    int m_animationStyle = kSlideFromBelow;
    bool m_closing = false;
};
