/*
 * Passes accelerometer samples, from an SDL sensor or from direct calls, to one delegate in window
 * axes. addDelegate with a delegate opens the first accelerometer that works and registers
 * Sensor::watch with SDL; with null it undoes both. The watch drops samples that come too soon and
 * converts the rest to g for accelerometer(), which turns the axes and calls the delegate. All
 * samples share one CCAcceleration, overwritten each time, so a delegate must copy what it wants
 * to keep.
 */
#include "platform/linux/AccelerometerDispatcher.h"

#include <SDL.h>

#include "core/CCAccelerometerDelegate.h"

struct AccelerometerDispatcher::Sensor
{
    SDL_Sensor* sensor = nullptr;
    SDL_SensorID id = -1;
    // False until a sample has passed, so the first one is not measured against the empty
    // lastMicroseconds.
    bool delivered = false;
    Uint64 lastMicroseconds = 0;

    // SDL calls this while it pumps events, on the main thread.
    static int SDLCALL watch(void* userdata, SDL_Event* event);
};

namespace {
AccelerometerDispatcher* s_sharedAccelerometerDispatcher = nullptr;
}  // namespace

AccelerometerDispatcher::AccelerometerDispatcher()
{
    m_acceleration.store(new CCAcceleration());
}

AccelerometerDispatcher::~AccelerometerDispatcher()
{
    closeSensor();
    if (s_sharedAccelerometerDispatcher == this) s_sharedAccelerometerDispatcher = nullptr;
    m_delegate.store(nullptr);
    delete m_acceleration.exchange(nullptr);
}

AccelerometerDispatcher* AccelerometerDispatcher::sharedAccelerometerDispather()
{
    if (!s_sharedAccelerometerDispatcher) s_sharedAccelerometerDispatcher = new AccelerometerDispatcher();
    return s_sharedAccelerometerDispatcher;
}

void AccelerometerDispatcher::addDelegate(CCAccelerometerDelegate* delegate)
{
    // Stored before the sensor opens, so that the first sample already finds its delegate.
    setDelegate(delegate);
    if (delegate) {
        openSensor();
    } else {
        closeSensor();
    }
}

void AccelerometerDispatcher::setAccelerometerInterval(float interval)
{
    m_interval = interval;
}

void AccelerometerDispatcher::accelerometer(double x, double y, double z, double timestamp)
{
    CCAccelerometerDelegate* delegate = getDelegate();
    if (!delegate) return;

    CCAcceleration* acceleration = getAcceleration();
    // The window is always landscape right: the screen's x runs along the device's y.
    acceleration->x = -y;
    // Held upright, a device gives (0, -1, 0), which becomes (1, 0, 0) in the window.
    acceleration->y = x;
    acceleration->z = z;
    acceleration->timestamp = timestamp;
    delegate->didAccelerate(acceleration);
}

void AccelerometerDispatcher::openSensor()
{
    // SDL counts subsystem starts; returning before SDL_InitSubSystem keeps one start to match the
    // one quit in closeSensor.
    if (m_pSensor) return;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        SDL_Sensor* sensor = SDL_SensorOpen(i);
        if (!sensor) continue;
        m_pSensor = new Sensor();
        m_pSensor->sensor = sensor;
        m_pSensor->id = SDL_SensorGetInstanceID(sensor);
        SDL_AddEventWatch(&Sensor::watch, this);
        return;
    }
    // No accelerometer on this machine: samples can only be injected.
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void AccelerometerDispatcher::closeSensor()
{
    if (!m_pSensor) return;
    // The watch goes first, because it reads m_pSensor, which is deleted below.
    SDL_DelEventWatch(&Sensor::watch, this);
    SDL_SensorClose(m_pSensor->sensor);
    delete m_pSensor;
    m_pSensor = nullptr;
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

int SDLCALL AccelerometerDispatcher::Sensor::watch(void* userdata, SDL_Event* event)
{
    auto* dispatcher = static_cast<AccelerometerDispatcher*>(userdata);
    Sensor* self = dispatcher->m_pSensor;
    // SDL ignores what an event watch returns, so the 1 does not filter anything.
    if (event->type != SDL_SENSORUPDATE || !self || event->sensor.which != self->id) return 1;

    const SDL_SensorEvent& sample = event->sensor;
    const Uint64 now =
        sample.timestamp_us != 0 ? sample.timestamp_us : static_cast<Uint64>(sample.timestamp) * 1000;
    const double seconds = dispatcher->m_interval > 0.0f ? static_cast<double>(dispatcher->m_interval) : 0.0;
    const auto interval = static_cast<Uint64>(seconds * 1e6);
    // With an interval of 0.1, a sample 50000 microseconds after the last is dropped and one after
    // 100000 passes. A time stamp that steps back lets the sample through, since the unsigned
    // difference would wrap.
    if (self->delivered && now >= self->lastMicroseconds && now - self->lastMicroseconds < interval) return 1;
    self->delivered = true;
    self->lastMicroseconds = now;

    // SDL reports metres per second squared, a device at rest reading +1 g on the axis that points
    // up; the engine's samples are in g with the opposite sign (held upright, y = -1).
    dispatcher->accelerometer(-sample.data[0] / SDL_STANDARD_GRAVITY, -sample.data[1] / SDL_STANDARD_GRAVITY,
                              -sample.data[2] / SDL_STANDARD_GRAVITY, static_cast<double>(now) / 1e6);
    return 1;
}
