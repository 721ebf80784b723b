/*
 * Turns SIGTERM and SIGINT into a flag that received() reads; the handler does nothing but set it.
 */
#include "platform/linux/CCQuitSignal.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>

namespace {

// A type that a signal handler may write safely.
volatile std::sig_atomic_t g_received = 0;

extern "C" void onQuitSignal(int)
{
    g_received = 1;
}

}  // namespace

namespace CCQuitSignal {

void catchSignals()
{
    static bool caught = false;
    if (caught) return;
    caught = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (const int number : {SIGTERM, SIGINT}) {
        struct sigaction current {};
        // Only a signal still at its default action is taken over; one ignored or already handled
        // is left alone.
        if (sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction quit {};
        quit.sa_handler = onQuitSignal;
        sigemptyset(&quit.sa_mask);
        quit.sa_flags = SA_RESTART;
        sigaction(number, &quit, nullptr);
    }
}

bool received()
{
    return g_received != 0;
}

void clearForTesting()
{
    g_received = 0;
}

}  // namespace CCQuitSignal
