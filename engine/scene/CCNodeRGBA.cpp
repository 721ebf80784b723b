#include "scene/CCNodeRGBA.h"

#include "core/CCArray.h"

namespace {

constexpr ccColor3B kWhite = {255, 255, 255};

GLubyte scaled(GLubyte real, GLubyte parent)
{
    return static_cast<GLubyte>(real * parent / 255.0);
}

// The parent's protocol side when it cascades colour or opacity to its children, else null.
CCRGBAProtocol* cascadingParent(CCNode* parent, bool (CCRGBAProtocol::*cascades)())
{
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
    return rgba && (rgba->*cascades)() ? rgba : nullptr;
}

// Calls pass on every child that has colour and opacity.
template <typename Pass>
void forEachRGBAChild(CCArray* children, Pass pass)
{
    if (!children) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) pass(rgba);
    }
}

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
    m_displayedOpacity = m_realOpacity = opacity;
    if (!m_cascadeOpacityEnabled) return;
    CCRGBAProtocol* parent = cascadingParent(m_pParent, &CCRGBAProtocol::isCascadeOpacityEnabled);
    updateDisplayedOpacity(parent ? parent->getDisplayedOpacity() : 255);
}

void CCNodeRGBA::updateDisplayedOpacity(GLubyte parentOpacity)
{
    m_displayedOpacity = scaled(m_realOpacity, parentOpacity);
    if (!m_cascadeOpacityEnabled) return;
    forEachRGBAChild(m_pChildren,
                     [this](CCRGBAProtocol* child) { child->updateDisplayedOpacity(m_displayedOpacity); });
}

bool CCNodeRGBA::isCascadeOpacityEnabled()
{
    return m_cascadeOpacityEnabled;
}
void CCNodeRGBA::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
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
    if (!m_cascadeColorEnabled) return;
    CCRGBAProtocol* parent = cascadingParent(m_pParent, &CCRGBAProtocol::isCascadeColorEnabled);
    updateDisplayedColor(parent ? parent->getDisplayedColor() : kWhite);
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor)
{
    m_displayedColor.r = scaled(m_realColor.r, parentColor.r);
    m_displayedColor.g = scaled(m_realColor.g, parentColor.g);
    m_displayedColor.b = scaled(m_realColor.b, parentColor.b);
    if (!m_cascadeColorEnabled) return;
    forEachRGBAChild(m_pChildren,
                     [this](CCRGBAProtocol* child) { child->updateDisplayedColor(m_displayedColor); });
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
