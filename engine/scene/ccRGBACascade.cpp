/*
 * Works out displayed colour and opacity from a node's real values and its parent's displayed
 * ones, and passes results down to the children. Parents that do not cascade count as white and
 * opaque, which leaves the real values unchanged when scaled.
 */
#include "scene/ccRGBACascade.h"

#include "core/CCArray.h"
#include "scene/CCNode.h"
#include "scene/CCRGBAProtocol.h"

namespace {

// The parent's colour side when it cascades, else null (the parent then counts as white, opaque).
CCRGBAProtocol* cascadingParent(CCNode* parent, bool (CCRGBAProtocol::*cascades)())
{
    // A null parent also ends up as null here, so a node without a parent gets the same defaults.
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
    return rgba != nullptr && (rgba->*cascades)() ? rgba : nullptr;
}

// Calls the pass for the children that implement CCRGBAProtocol and skips the others; a null array
// counts as empty.
template <typename Pass>
void forEachRGBAChild(CCArray* children, Pass pass)
{
    if (children == nullptr) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) pass(rgba);
    }
}

}  // namespace

GLubyte ccCascadedParentOpacity(CCNode* parent)
{
    CCRGBAProtocol* rgba = cascadingParent(parent, &CCRGBAProtocol::isCascadeOpacityEnabled);
    return rgba != nullptr ? rgba->getDisplayedOpacity() : 255;
}

ccColor3B ccCascadedParentColor(CCNode* parent)
{
    CCRGBAProtocol* rgba = cascadingParent(parent, &CCRGBAProtocol::isCascadeColorEnabled);
    return rgba != nullptr ? rgba->getDisplayedColor() : ccColor3B{255, 255, 255};
}

GLubyte ccScaledOpacity(GLubyte real, GLubyte parent)
{
    // Dividing by 255 makes a parent value of 255 neutral. The cast drops the fraction: 200 under
    // a parent of 128 gives 100.39, stored as 100.
    return static_cast<GLubyte>(real * parent / 255.0);
}

ccColor3B ccScaledColor(const ccColor3B& real, const ccColor3B& parent)
{
    return {ccScaledOpacity(real.r, parent.r), ccScaledOpacity(real.g, parent.g),
            ccScaledOpacity(real.b, parent.b)};
}

void ccCascadeOpacityToChildren(CCArray* children, GLubyte displayedOpacity)
{
    // The child receives this node's displayed value as its parent value, not as its own new
    // opacity.
    forEachRGBAChild(children,
                     [=](CCRGBAProtocol* child) { child->updateDisplayedOpacity(displayedOpacity); });
}

void ccCascadeColorToChildren(CCArray* children, const ccColor3B& displayedColor)
{
    forEachRGBAChild(children, [&](CCRGBAProtocol* child) { child->updateDisplayedColor(displayedColor); });
}
