#pragma once

#include <cstdint>
#include <map>

// The items a player holds, by item id. Counts never go below zero: a take of more than is held
// takes nothing.
class ServerItems
{
public:
    int64_t count(int32_t id) const;
    // Adds `amount` (ignored when not positive).
    void add(int32_t id, int64_t amount);
    // Takes `amount` when that many are held; false, and nothing taken, otherwise.
    bool take(int32_t id, int64_t amount);
    // Held items with a count above zero, by id.
    const std::map<int32_t, int64_t>& all() const { return m_counts; }

    bool operator==(const ServerItems&) const = default;

private:
    std::map<int32_t, int64_t> m_counts;
};
