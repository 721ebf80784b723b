#include "scene/CCComponent.h"

void CCComponent::onEnter() {}
void CCComponent::onExit() {}

// Out of line: inlined into callers with a literal, g++ 12's -O2 sees an overlapping copy that
// cannot happen (-Wrestrict).
void CCComponent::setName(const char* name)
{
    m_strName = name ? name : "";
}
