#pragma once

// One accelerometer sample in screen axes, in units of gravity; the time stamp in seconds.
struct CCAcceleration
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class CCAccelerometerDelegate
{
public:
    virtual ~CCAccelerometerDelegate() = default;

    // The record is reused for every sample.
    virtual void didAccelerate(CCAcceleration* acceleration) = 0;
};
