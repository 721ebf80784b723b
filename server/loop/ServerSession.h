#pragma once

#include <cstddef>
#include <optional>

// One connection's state on the local server: the player its register or login named.
struct ServerSession
{
    std::optional<size_t> player;  // index in the service's players
};
