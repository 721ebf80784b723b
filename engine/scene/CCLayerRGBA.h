#pragma once

#include "scene/CCLayer.h"
#include "scene/CCRGBAProtocol.h"

// A layer with a colour and an opacity that can cascade to its children, by the same rules as
// CCNodeRGBA: the displayed value is the real one scaled by the cascading parent's displayed one.
class CCLayerRGBA : public CCLayer, public CCRGBAProtocol
{
public:
    CCLayerRGBA() = default;

    GLubyte getOpacity() override;
    GLubyte getDisplayedOpacity() override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    bool isCascadeOpacityEnabled() override;
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override;
    const ccColor3B& getColor() override;
    const ccColor3B& getDisplayedColor() override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override;
    void setCascadeColorEnabled(bool cascadeColorEnabled) override;
    // Layers never premultiply their colour by their opacity.
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    bool init() override;

protected:
    GLubyte m_displayedOpacity = 255;
    GLubyte m_realOpacity = 255;
    ccColor3B m_displayedColor = {255, 255, 255};
    ccColor3B m_realColor = {255, 255, 255};
    bool m_cascadeOpacityEnabled = false;
    bool m_cascadeColorEnabled = false;
};
