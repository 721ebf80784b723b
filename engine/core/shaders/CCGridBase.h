#pragma once

#include "core/CCDirector.h"
#include "core/CCObject.h"

class CCGrabber;
class CCNode;
class CCTexture2D;

// The drawing hooks of a node's grid effect: while active, the node's subtree is drawn into the
// grid texture (beforeDraw ... afterDraw), which the grid then draws to the screen with blit. The
// engine itself provides no concrete grid.
class CCGridBase : public CCObject
{
public:
    ~CCGridBase() override;

    // Retains the texture and grabs it. False when GL cannot render into the texture.
    bool initWithTexture(CCTexture2D* texture);

    bool isActive() const { return m_bActive; }
    void setActive(bool active) { m_bActive = active; }
    CCTexture2D* getTexture() const { return m_pTexture; }
    CCGrabber* getGrabber() const { return m_pGrabber; }

    // A viewport over the whole window in pixels, an orthographic projection onto it and an
    // identity model-view matrix.
    void set2DProjection();
    // Saves the director's projection, switches to the 2D one and starts grabbing.
    void beforeDraw();
    // Stops grabbing, gives the director its projection back, applies the target's camera when it
    // moved, binds the grid texture on unit 0 and blits.
    void afterDraw(CCNode* target);

    // Draws the grabbed texture, which is bound on unit 0.
    virtual void blit() = 0;

protected:
    CCTexture2D* m_pTexture = nullptr;
    CCGrabber* m_pGrabber = nullptr;
    ccDirectorProjection m_directorProjection = kCCDirectorProjection2D;
    bool m_bActive = false;
};
