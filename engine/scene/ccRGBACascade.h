#pragma once

#include "core/math/ccTypes.h"

class CCArray;
class CCNode;

// The colour and opacity cascade shared by every node class that carries colour and opacity
// (CCNodeRGBA, CCLayerRGBA): a displayed value is the real one scaled by the cascading parent's.

// The parent's displayed opacity when it cascades opacity, else 255.
GLubyte ccCascadedParentOpacity(CCNode* parent);
// The parent's displayed colour when it cascades colour, else white.
ccColor3B ccCascadedParentColor(CCNode* parent);

GLubyte ccScaledOpacity(GLubyte real, GLubyte parent);
ccColor3B ccScaledColor(const ccColor3B& real, const ccColor3B& parent);

// Hands the displayed value on to every child that has colour and opacity.
void ccCascadeOpacityToChildren(CCArray* children, GLubyte displayedOpacity);
void ccCascadeColorToChildren(CCArray* children, const ccColor3B& displayedColor);
