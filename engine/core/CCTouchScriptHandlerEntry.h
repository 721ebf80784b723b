/*
 * Carries what is needed to register a script touch handler: the base class receives the handler
 * number, and this class adds the delivery settings, which have no setters.
 */
#pragma once

#include "core/CCScriptHandlerEntry.h"

// A script touch handler with the way it wants touches delivered.
class CCTouchScriptHandlerEntry : public CCScriptHandlerEntry
{
public:
    CCTouchScriptHandlerEntry(int handler, bool isMultiTouches, int priority, bool swallowsTouches);

    static CCTouchScriptHandlerEntry* create(int handler, bool isMultiTouches, int priority,
                                             bool swallowsTouches);

    bool isMultiTouches() const { return m_bIsMultiTouches; }
    int getPriority() const { return m_nPriority; }
    bool getSwallowsTouches() const { return m_bSwallowsTouches; }

private:
    // These have no default values; the constructor sets them.
    bool m_bIsMultiTouches;
    int m_nPriority;
    bool m_bSwallowsTouches;
};
