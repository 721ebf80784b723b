/*
 * Passes both settings straight to the shared accelerometer dispatcher, so separate
 * CCAccelerometer objects act on the same receiver and interval.
 */
#include "platform/linux/CCAccelerometer.h"

#include "platform/linux/AccelerometerDispatcher.h"

void CCAccelerometer::setDelegate(CCAccelerometerDelegate* delegate)
{
    AccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(delegate);
}

void CCAccelerometer::setAccelerometerInterval(float interval)
{
    AccelerometerDispatcher::sharedAccelerometerDispather()->setAccelerometerInterval(interval);
}
