#pragma once

#include <cstddef>

// Counts calls of the global operator new made on the calling thread while a counter is alive.
// Replacing operator new is process-wide, so this file is the one place that does it.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t count() const;
};
