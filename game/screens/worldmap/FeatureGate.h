#pragma once

#include <cstdint>

// Whether the feature is open; when it is not, a toast names what unlocks it.
bool featureUnlockedOrToast(int32_t feature);
