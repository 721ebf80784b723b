#pragma once

#include "core/math/CCGeometry.h"
#include "scene/extensions/CCEditBox.h"

// A one-line text field with a nine-slice background and the facade's default font, laid out by a
// rectangle in fractions of its parent. Its touches are taken at its own priority and swallowed.
class MIEditBox : public CCEditBox
{
public:
    // Added to the parent (before it is laid out) when add is 1. Null (logged) without a parent
    // or when the background cannot be made. Autoreleased.
    static MIEditBox* create(const CCRect& relativeRect, int touchPriority, CCNode* parent, const char* background,
                             const CCRect& capInsets, int add);

    int getTouchPriority() override { return m_touchPriority; }
    void setTouchPriority(int priority) override { m_touchPriority = priority; }
    void registerWithTouchDispatcher() override;

private:
    int m_touchPriority = 0;
};
