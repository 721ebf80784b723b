/*
 * Keeps item counts in a map where an absent id means zero: add makes entries for positive amounts
 * alone and take erases one it empties.
 */
#include "items/ServerItems.h"

#include <limits>

int64_t ServerItems::count(int32_t id) const
{
    const auto found = m_counts.find(id);
    return found == m_counts.end() ? 0 : found->second;
}

void ServerItems::add(int32_t id, int64_t amount)
{
    if (amount <= 0) return;
    int64_t& held = m_counts[id];
    // Comparing against the maximum less the amount avoids signed overflow; the count stops at the
    // maximum.
    held = held > std::numeric_limits<int64_t>::max() - amount ? std::numeric_limits<int64_t>::max() : held + amount;
}

bool ServerItems::take(int32_t id, int64_t amount)
{
    if (amount < 0) return false;
    const auto found = m_counts.find(id);
    const int64_t held = found == m_counts.end() ? 0 : found->second;
    if (held < amount) return false;
    // Has to return before the erase below, which would be handed end() for an item not held.
    if (amount == 0) return true;
    if (held == amount)
        m_counts.erase(found);
    else
        found->second -= amount;
    return true;
}
