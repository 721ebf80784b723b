#pragma once

#include "scene/actions/CCActionInterval.h"

// An interval action that drives the camera of its target node.
class CCActionCamera : public CCActionInterval
{
public:
    CCActionCamera() = default;

protected:
    // The point the camera turns around; nothing moves it from the origin.
    float m_fCenterXOrig = 0;
    float m_fCenterYOrig = 0;
    float m_fCenterZOrig = 0;
};
