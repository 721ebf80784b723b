#pragma once

// The screen the game runs on.
class CCDevice
{
public:
    // Dots per inch, from the device kind and screen scale settings; worked out on the first
    // call and kept.
    static int getDPI();
    // The next getDPI works the value out again, from the settings as they are then.
    static void purgeDPI();
};
