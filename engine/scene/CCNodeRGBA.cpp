/*
 * Each setter stores the real value and, with the matching cascade flag on, runs the update method
 * with the value obtained from m_pParent. The update method rescales the real value and, under the
 * same flag, hands the result to the children. Opacity and colour follow this path separately,
 * each with its own flag.
 */
#include "scene/CCNodeRGBA.h"

#include "scene/ccRGBACascade.h"

namespace {

constexpr ccColor3B kWhite = {255, 255, 255};

}  // namespace

bool CCNodeRGBA::init()
{
    m_displayedOpacity = m_realOpacity = 255;
    m_displayedColor = m_realColor = kWhite;
    m_cascadeOpacityEnabled = m_cascadeColorEnabled = false;
    return true;
}

GLubyte CCNodeRGBA::getOpacity()
{
    return m_realOpacity;
}
GLubyte CCNodeRGBA::getDisplayedOpacity()
{
    return m_displayedOpacity;
}

void CCNodeRGBA::setOpacity(GLubyte opacity)
{
    // Both start equal, so with the flag off the new opacity shows unscaled until something calls
    // updateDisplayedOpacity.
    m_displayedOpacity = m_realOpacity = opacity;
    if (m_cascadeOpacityEnabled) updateDisplayedOpacity(ccCascadedParentOpacity(m_pParent));
}

void CCNodeRGBA::updateDisplayedOpacity(GLubyte parentOpacity)
{
    m_displayedOpacity = ccScaledOpacity(m_realOpacity, parentOpacity);
    if (m_cascadeOpacityEnabled) ccCascadeOpacityToChildren(m_pChildren, m_displayedOpacity);
}

bool CCNodeRGBA::isCascadeOpacityEnabled()
{
    return m_cascadeOpacityEnabled;
}
void CCNodeRGBA::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
    // Stores the flag only: displayed opacities here and in the children stay as they are until
    // the next setOpacity or updateDisplayedOpacity.
    m_cascadeOpacityEnabled = cascadeOpacityEnabled;
}
const ccColor3B& CCNodeRGBA::getColor()
{
    return m_realColor;
}
const ccColor3B& CCNodeRGBA::getDisplayedColor()
{
    return m_displayedColor;
}

void CCNodeRGBA::setColor(const ccColor3B& color)
{
    m_displayedColor = m_realColor = color;
    if (m_cascadeColorEnabled) updateDisplayedColor(ccCascadedParentColor(m_pParent));
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor)
{
    m_displayedColor = ccScaledColor(m_realColor, parentColor);
    if (m_cascadeColorEnabled) ccCascadeColorToChildren(m_pChildren, m_displayedColor);
}

bool CCNodeRGBA::isCascadeColorEnabled()
{
    return m_cascadeColorEnabled;
}
void CCNodeRGBA::setCascadeColorEnabled(bool cascadeColorEnabled)
{
    m_cascadeColorEnabled = cascadeColorEnabled;
}
void CCNodeRGBA::setOpacityModifyRGB(bool /*value*/) {}
bool CCNodeRGBA::isOpacityModifyRGB()
{
    return false;
}
