#pragma once

#include "core/CCUserDefault.h"
#include "platform/linux/LinuxUserDefaults.h"

// Forgets the preferences store and the legacy file's path, so the next use opens them in the
// folders of that time: call it once the test's folders are set, and again before they go.
inline void forgetUserDefaults()
{
    CCUserDefault::purgeSharedUserDefault();
    LinuxUserDefaults::purgeStandardUserDefaults();
}
