/*
 * Charges each pump run once, by its first reply's wait, held between zero and the cap.
 */
#include "framework/PumpWaits.h"

#include <algorithm>

double PumpWaits::reply(TimePoint postedAt)
{
    if (m_counted) return 0;
    m_counted = true;
    const double waited = std::chrono::duration<double>(m_runStart - postedAt).count();
    // A reply posted after the run began gives a negative wait, counted as 0.
    return std::clamp(waited, 0.0, m_cap);
}
