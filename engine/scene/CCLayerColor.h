#pragma once

#include "scene/CCBlendProtocol.h"
#include "scene/CCLayerRGBA.h"

// A layer that draws a solid, optionally translucent rectangle over its content size. Corners
// and colours are kept in the layout GL reads, so drawing is one four-vertex strip.
class CCLayerColor : public CCLayerRGBA, public CCBlendProtocol
{
public:
    CCLayerColor();

    // Null when initialisation fails. Without a size the layer covers the window.
    static CCLayerColor* create(const ccColor4B& color, GLfloat width, GLfloat height);
    static CCLayerColor* create(const ccColor4B& color);

    // Transparent black over the window.
    bool init() override;
    virtual bool initWithColor(const ccColor4B& color, GLfloat width, GLfloat height);
    virtual bool initWithColor(const ccColor4B& color);

    ccBlendFunc getBlendFunc() override;
    void setBlendFunc(ccBlendFunc blendFunc) override;
    // Copies the displayed colour and opacity into the corner colours. A parent's cascade
    // changes the displayed values without calling this.
    virtual void updateColor();

    void setContentSize(const CCSize& size) override;
    void draw() override;
    void setOpacity(GLubyte opacity) override;
    void setColor(const ccColor3B& color) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

protected:
    // (0, 0), (width, 0), (0, height), (width, height): triangle-strip order.
    ccVertex2F m_pSquareVertices[4] = {};
    ccColor4F m_pSquareColors[4] = {};
    ccBlendFunc m_tBlendFunc;
};
