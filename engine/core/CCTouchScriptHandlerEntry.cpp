/*
 * Builds entries that describe script touch handlers. The create function hands the new entry to
 * the autorelease pool, so a caller that keeps it beyond the current pool has to retain it.
 */
#include "core/CCTouchScriptHandlerEntry.h"

CCTouchScriptHandlerEntry::CCTouchScriptHandlerEntry(int handler, bool isMultiTouches, int priority,
                                                     bool swallowsTouches)
    : CCScriptHandlerEntry(handler),
      m_bIsMultiTouches(isMultiTouches),
      m_nPriority(priority),
      m_bSwallowsTouches(swallowsTouches)
{
}

CCTouchScriptHandlerEntry* CCTouchScriptHandlerEntry::create(int handler, bool isMultiTouches, int priority,
                                                             bool swallowsTouches)
{
    auto* entry = new CCTouchScriptHandlerEntry(handler, isMultiTouches, priority, swallowsTouches);
    entry->autorelease();
    return entry;
}
