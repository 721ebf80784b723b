#pragma once

#include "core/math/ccTypes.h"

// A node whose drawing blends with what is below it through a settable GL blend function.
class CCBlendProtocol
{
public:
    virtual void setBlendFunc(ccBlendFunc blendFunc) = 0;
    virtual ccBlendFunc getBlendFunc() = 0;

protected:
    // Objects are never destroyed through this interface.
    ~CCBlendProtocol() = default;
};
