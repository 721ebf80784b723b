#include "scene/CCLayerRGBA.h"

#include "scene/ccRGBACascade.h"

namespace {

constexpr ccColor3B kWhite = {255, 255, 255};

}  // namespace

bool CCLayerRGBA::init()
{
    if (!CCLayer::init()) return false;
    m_displayedOpacity = m_realOpacity = 255;
    m_displayedColor = m_realColor = kWhite;
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

GLubyte CCLayerRGBA::getOpacity()
{
    return m_realOpacity;
}
GLubyte CCLayerRGBA::getDisplayedOpacity()
{
    return m_displayedOpacity;
}

void CCLayerRGBA::setOpacity(GLubyte opacity)
{
    m_displayedOpacity = m_realOpacity = opacity;
    if (m_cascadeOpacityEnabled) updateDisplayedOpacity(ccCascadedParentOpacity(m_pParent));
}

void CCLayerRGBA::updateDisplayedOpacity(GLubyte parentOpacity)
{
    m_displayedOpacity = ccScaledOpacity(m_realOpacity, parentOpacity);
    if (m_cascadeOpacityEnabled) ccCascadeOpacityToChildren(m_pChildren, m_displayedOpacity);
}

bool CCLayerRGBA::isCascadeOpacityEnabled()
{
    return m_cascadeOpacityEnabled;
}
void CCLayerRGBA::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
    m_cascadeOpacityEnabled = cascadeOpacityEnabled;
}

const ccColor3B& CCLayerRGBA::getColor()
{
    return m_realColor;
}
const ccColor3B& CCLayerRGBA::getDisplayedColor()
{
    return m_displayedColor;
}

void CCLayerRGBA::setColor(const ccColor3B& color)
{
    m_displayedColor = m_realColor = color;
    if (m_cascadeColorEnabled) updateDisplayedColor(ccCascadedParentColor(m_pParent));
}

void CCLayerRGBA::updateDisplayedColor(const ccColor3B& parentColor)
{
    m_displayedColor = ccScaledColor(m_realColor, parentColor);
    if (m_cascadeColorEnabled) ccCascadeColorToChildren(m_pChildren, m_displayedColor);
}

bool CCLayerRGBA::isCascadeColorEnabled()
{
    return m_cascadeColorEnabled;
}
void CCLayerRGBA::setCascadeColorEnabled(bool cascadeColorEnabled)
{
    m_cascadeColorEnabled = cascadeColorEnabled;
}
void CCLayerRGBA::setOpacityModifyRGB(bool /*value*/) {}
bool CCLayerRGBA::isOpacityModifyRGB()
{
    return false;
}
