#pragma once

#include <atomic>

class CCAccelerometerDelegate;
struct CCAcceleration;

// Passes accelerometer samples to one delegate, turned from device axes into the axes of the
// landscape-right window. Samples come from an accelerometer sensor while a delegate listens,
// where the machine has one, and through accelerometer() (which tests call directly).
class AccelerometerDispatcher
{
public:
    AccelerometerDispatcher(const AccelerometerDispatcher&) = delete;
    AccelerometerDispatcher& operator=(const AccelerometerDispatcher&) = delete;

    // Created on first use; lives for the rest of the run.
    static AccelerometerDispatcher* sharedAccelerometerDispather();

    CCAccelerometerDelegate* getDelegate() const { return m_delegate.load(); }
    void setDelegate(CCAccelerometerDelegate* delegate) { m_delegate.store(delegate); }
    CCAcceleration* getAcceleration() const { return m_acceleration.load(); }

    // Stores the delegate; the sensor is read only while the delegate is not null.
    void addDelegate(CCAccelerometerDelegate* delegate);
    // Sensor samples closer together than this many seconds are skipped.
    void setAccelerometerInterval(float interval);

    // One sample in device axes (portrait: x right, y up, z out of the screen), in units of
    // gravity, time stamp in seconds. Ignored while no delegate listens.
    void accelerometer(double x, double y, double z, double timestamp);

private:
    AccelerometerDispatcher();
    ~AccelerometerDispatcher();

    void openSensor();
    void closeSensor();

    struct Sensor;

    std::atomic<CCAccelerometerDelegate*> m_delegate{nullptr};
    std::atomic<CCAcceleration*> m_acceleration{nullptr};
    float m_interval = 0.0f;
    Sensor* m_pSensor = nullptr;
};
