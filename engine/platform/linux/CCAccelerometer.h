#pragma once

class CCAccelerometerDelegate;

// The engine's handle on the shared accelerometer dispatcher; it keeps no state of its own.
class CCAccelerometer
{
public:
    // The one receiver of samples; null stops the sensor.
    void setDelegate(CCAccelerometerDelegate* delegate);
    // Seconds between samples.
    void setAccelerometerInterval(float interval);
};
