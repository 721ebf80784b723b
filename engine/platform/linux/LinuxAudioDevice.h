#pragma once

// Opens OpenAL output devices and contexts. Device and context handles are passed as void* so
// that headers need no OpenAL include; they are ALCdevice* and ALCcontext*.
//
// Tests switch to loopback devices: those play nothing by themselves and mix only when
// renderLoopback() asks, so sources advance exactly as far as a test says.
class LinuxAudioDevice
{
public:
    // Devices opened from now on are loopback devices (true) or the default output (false).
    static void setUseLoopback(bool loopback);
    static bool usesLoopback();

    // The default output device (or a loopback device); null when none can be opened. Whether the
    // default output exists is asked once: later calls wait for that answer and, when it was no,
    // return null at once.
    static void* openDevice();
    // Starts asking, on a worker thread, whether the default output exists, unless that was asked
    // already; returns at once. Without a sound card the library tries each of its backends in
    // turn, which costs a good part of a second that the main thread should not wait for. The
    // device the probe opens is handed to the next openDevice. Loopback devices are not probed.
    static void probeOutput();

    // Tests: what opens and closes the default output (null for the library's own), and a new
    // probe. Resetting waits for a probe under way and closes a device it left unclaimed.
    using OutputOpener = void* (*)();
    using OutputCloser = void (*)(void*);
    static void setOutputForTesting(OutputOpener open, OutputCloser close);
    static void resetProbeForTesting();
    // Closes a device opened here; its contexts must be gone.
    static void closeDevice(void* device);
    // Output devices opened here (the probe's unclaimed one too) and not yet closed: each keeps
    // the sound library's mixing thread running. Loopback devices are not counted.
    static int openOutputCount();
    // A context on the device mixing at the given rate (0: the device's own); null on failure.
    static void* createContext(void* device, int mixerRate);

    // False once the device reports that it was lost (unplugged, server gone).
    static bool isConnected(void* device);
    // Tries to reopen a lost device in place, keeping its contexts, buffers and sources. Only
    // OpenAL libraries that offer reopening can; false otherwise.
    static bool reopen(void* device);
    // The device's name, empty for null.
    static const char* name(void* device);

    // Mixes the given number of sample frames on every open loopback device, as if that much time
    // had passed. Main thread, tests only.
    static void renderLoopback(int frames);
    // The loopback devices' mixing rate.
    static constexpr int kLoopbackRate = 44100;
};
