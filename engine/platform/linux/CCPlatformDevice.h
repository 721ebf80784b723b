#pragma once

enum class CCDeviceIdiom
{
    Phone,
    Pad,
    Other,
};

// What the engine asks of the device and its screen. A desktop has neither idiom nor screen
// scale of its own, so both are settings: a phone at scale 1 unless the application says
// otherwise. Main thread only.
class CCPlatformDevice
{
public:
    static CCDeviceIdiom getIdiom();
    static void setIdiom(CCDeviceIdiom idiom);

    // Pixels per point; positive.
    static float getScale();
    static void setScale(float scale);

    // The window is never rotated, which is what the keyboard arithmetic assumes from version
    // 8.0 on, so 8.0 unless set otherwise.
    static float getSystemVersion();
    static void setSystemVersion(float version);
};
