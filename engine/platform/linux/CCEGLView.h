#pragma once

#include "core/CCEGLViewProtocol.h"

// The engine's GL view. Its platform operations go to the shared EAGLView; frame and design
// size start as the surface's pixel size, so design units are pixels.
class CCEGLView : public CCEGLViewProtocol
{
public:
    ~CCEGLView() override;

    // The one view, made on first use.
    static CCEGLView* sharedOpenGLView();

    // Stops the display-link caller and takes the view off the screen.
    void end() override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    // Opens or closes the keyboard for the engine's own text input.
    void setIMEKeyboardState(bool open) override;
    // Both scales become the factor; the view is laid out again.
    virtual bool setContentScaleFactor(float contentScaleFactor);
    // The surface took a new size (the window was resized or maximised). The scenes are laid out
    // once for the design size, so that stays: the design area is fitted whole into the surface,
    // scaled up or down and centred, and touches map through the same transform. A surface with
    // no area (a minimised window) changes nothing.
    void resizeSurface(float width, float height);
    // A new window: frame and design size become its surface, one design unit per pixel, whatever
    // an earlier window's resizes left.
    void fitToNewSurface(float width, float height);

private:
    CCEGLView();
};
