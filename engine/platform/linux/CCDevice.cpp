/*
 * Computes the DPI as screen scale times a base for the device kind, and caches it in dpi, where a
 * negative value means not yet computed.
 */
#include "platform/linux/CCDevice.h"

#include "platform/linux/CCPlatformDevice.h"

namespace {

int dpi = -1;

}  // namespace

int CCDevice::getDPI()
{
    if (dpi < 0) {
        const float scale = CCPlatformDevice::getScale();
        float base = 163.0f;
        switch (CCPlatformDevice::getIdiom()) {
            case CCDeviceIdiom::Pad:
                base = 132.0f;
                break;
            case CCDeviceIdiom::Other:
                base = 160.0f;
                break;
            case CCDeviceIdiom::Phone:
                break;
        }
        // The fraction is dropped: a Phone at scale 1.5 gives 244.5, kept as 244.
        dpi = static_cast<int>(scale * base);
    }
    return dpi;
}

void CCDevice::purgeDPI()
{
    dpi = -1;
}
