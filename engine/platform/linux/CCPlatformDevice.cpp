/*
 * Keeps three process-wide settings in plain variables without a lock. Setters store what they are
 * given and getters return it, so keeping the scale positive is up to the caller.
 */
#include "platform/linux/CCPlatformDevice.h"

namespace {

CCDeviceIdiom idiom = CCDeviceIdiom::Phone;
float scale = 1.0f;
float systemVersion = 8.0f;

}  // namespace

CCDeviceIdiom CCPlatformDevice::getIdiom()
{
    return idiom;
}

void CCPlatformDevice::setIdiom(CCDeviceIdiom value)
{
    idiom = value;
}

float CCPlatformDevice::getScale()
{
    return scale;
}

void CCPlatformDevice::setScale(float value)
{
    scale = value;
}

float CCPlatformDevice::getSystemVersion()
{
    return systemVersion;
}

void CCPlatformDevice::setSystemVersion(float version)
{
    systemVersion = version;
}
