/*
 * Constructs entries, each taking the next id from one file-local counter.
 */
#include "core/CCScriptHandlerEntry.h"

namespace {
int g_entryCount = 0;
}  // namespace

CCScriptHandlerEntry::CCScriptHandlerEntry(int handler) : m_nHandler(handler), m_nEntryId(++g_entryCount) {}
