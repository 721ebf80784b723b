#pragma once

#include "core/CCObject.h"

// A script handler registered with the engine. No script engine is ever installed, so the entry
// only carries its ids.
class CCScriptHandlerEntry : public CCObject
{
public:
    explicit CCScriptHandlerEntry(int handler);

    int getHandler() const { return m_nHandler; }
    // Drawn from a counter; the first entry has id 1.
    int getEntryId() const { return m_nEntryId; }

protected:
    int m_nHandler;
    int m_nEntryId;
};
