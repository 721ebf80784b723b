/*
 * Measures the time since start(); a zero or negative budget never has any left.
 */
#include "framework/ui/MIFrameBudget.h"

bool MIFrameBudget::hasTimeLeft() const
{
    if (m_seconds <= 0) return false;
    return std::chrono::steady_clock::now() - m_start < std::chrono::duration<float>(m_seconds);
}
