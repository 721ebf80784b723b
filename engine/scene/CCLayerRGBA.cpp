/*
 * Keeps a real and a displayed value for colour and for opacity, and derives the displayed one
 * from the parent's. A setter writes both, then, if the layer cascades, passes the parent's
 * displayed value to the matching update method, which scales it and hands the result on to the
 * children. Colour and opacity take the same path under separate flags.
 */
#include "scene/CCLayerRGBA.h"

#include "core/CCArray.h"

namespace {

constexpr ccColor3B kWhite = {255, 255, 255};

GLubyte scaled(GLubyte real, GLubyte parent)
{
    // The cast drops the fraction: 200 under a parent of 128 gives 100.39, stored as 100. A parent
    // of 255 leaves the value unchanged.
    return static_cast<GLubyte>(real * parent / 255.0);
}

// The parent's colour side when it cascades, else null (the parent then counts as white, opaque).
CCRGBAProtocol* cascadingParent(CCNode* parent, bool (CCRGBAProtocol::*cascades)())
{
    // The cast gives null both for a missing parent and for one without the colour interface.
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
    return rgba != nullptr && (rgba->*cascades)() ? rgba : nullptr;
}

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
    if (!m_cascadeOpacityEnabled) return;
    CCRGBAProtocol* parent = cascadingParent(m_pParent, &CCRGBAProtocol::isCascadeOpacityEnabled);
    // The update starts again from the real value, so repeated calls do not add up: 128 under a
    // parent of 128 gives 64 each time.
    updateDisplayedOpacity(parent != nullptr ? parent->getDisplayedOpacity() : 255);
}

void CCLayerRGBA::updateDisplayedOpacity(GLubyte parentOpacity)
{
    m_displayedOpacity = scaled(m_realOpacity, parentOpacity);
    // The flag stops only the walk to the children; the layer's own value has been scaled by now.
    if (!m_cascadeOpacityEnabled || m_pChildren == nullptr) return;
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_pChildren->objectAtIndex(i))) {
            rgba->updateDisplayedOpacity(m_displayedOpacity);
        }
    }
}

bool CCLayerRGBA::isCascadeOpacityEnabled()
{
    return m_cascadeOpacityEnabled;
}
void CCLayerRGBA::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
    // Displayed values stay as they are until the next setOpacity or updateDisplayedOpacity.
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
    if (!m_cascadeColorEnabled) return;
    CCRGBAProtocol* parent = cascadingParent(m_pParent, &CCRGBAProtocol::isCascadeColorEnabled);
    updateDisplayedColor(parent != nullptr ? parent->getDisplayedColor() : kWhite);
}

void CCLayerRGBA::updateDisplayedColor(const ccColor3B& parentColor)
{
    // Channels scale separately: white under a parent of (128, 255, 0) shows as exactly that
    // colour.
    m_displayedColor.r = scaled(m_realColor.r, parentColor.r);
    m_displayedColor.g = scaled(m_realColor.g, parentColor.g);
    m_displayedColor.b = scaled(m_realColor.b, parentColor.b);
    if (!m_cascadeColorEnabled || m_pChildren == nullptr) return;
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_pChildren->objectAtIndex(i))) {
            rgba->updateDisplayedColor(m_displayedColor);
        }
    }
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
