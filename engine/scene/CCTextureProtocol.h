#pragma once

#include "scene/CCBlendProtocol.h"

class CCTexture2D;

// A node that draws from one texture with a settable blend function.
class CCTextureProtocol : public CCBlendProtocol
{
public:
    virtual CCTexture2D* getTexture() = 0;
    virtual void setTexture(CCTexture2D* texture) = 0;

protected:
    // Objects are never destroyed through this interface.
    ~CCTextureProtocol() = default;
};
