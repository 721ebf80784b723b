#pragma once

#include "platform/linux/CCDevice.h"
#include "platform/linux/CCPlatformDevice.h"

// Puts the device idiom, scale and system version back as they were, and lets the DPI be worked
// out again, so a test that plays another device leaves none of it to the next.
class ScopedDeviceSettings
{
public:
    ScopedDeviceSettings() { CCDevice::purgeDPI(); }
    ~ScopedDeviceSettings()
    {
        CCPlatformDevice::setIdiom(m_idiom);
        CCPlatformDevice::setScale(m_scale);
        CCPlatformDevice::setSystemVersion(m_version);
        CCDevice::purgeDPI();
    }
    ScopedDeviceSettings(const ScopedDeviceSettings&) = delete;
    ScopedDeviceSettings& operator=(const ScopedDeviceSettings&) = delete;

private:
    CCDeviceIdiom m_idiom = CCPlatformDevice::getIdiom();
    float m_scale = CCPlatformDevice::getScale();
    float m_version = CCPlatformDevice::getSystemVersion();
};
