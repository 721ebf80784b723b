#pragma once

#include "scene/CCNode.h"
#include "scene/CCRGBAProtocol.h"

// A node with a colour and an opacity that can cascade down to its children: the displayed value
// is the real one scaled by the parent's displayed value.
class CCNodeRGBA : public CCNode, public CCRGBAProtocol
{
public:
    CCNodeRGBA() = default;

    bool init() override;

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
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

protected:
    GLubyte m_displayedOpacity = 255;
    GLubyte m_realOpacity = 255;
    ccColor3B m_displayedColor = {255, 255, 255};
    ccColor3B m_realColor = {255, 255, 255};
    bool m_cascadeColorEnabled = false;
    bool m_cascadeOpacityEnabled = false;
};
