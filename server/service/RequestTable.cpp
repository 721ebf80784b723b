/*
 * Maps request codes to handlers: add() fills the table and find() looks up the entry for a code.
 */
#include "service/RequestTable.h"

#include <cstdio>
#include <cstdlib>

#include "service/GameService.h"

ServerPlayer& RequestContext::player() const
{
    // The dereference is unchecked and relies on the session having a player by now.
    return service.player(*session.player);
}

void RequestTable::add(int32_t code, Handler handler, Access access, bool changesPlayer)
{
    // Two families answering one code is a mistake in the families: the server refuses to start.
    if (!m_entries.emplace(code, Entry{handler, access, changesPlayer}).second) {
        std::fprintf(stderr, "request %d is answered by two families\n", static_cast<int>(code));
        std::abort();
    }
}

const RequestTable::Entry* RequestTable::find(int32_t code) const
{
    const auto entry = m_entries.find(code);
    // The pointer stays valid while more codes are added, since a map's entries do not move.
    return entry == m_entries.end() ? nullptr : &entry->second;
}

std::vector<int32_t> RequestTable::codes() const
{
    std::vector<int32_t> codes;
    for (const auto& [code, entry] : m_entries) codes.push_back(code);
    return codes;
}
