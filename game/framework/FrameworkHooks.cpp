/*
 * Keeps the functions the game installs and forwards the framework's questions to them. Each query
 * first checks for an empty function, since calling one would throw, and falls back to a neutral
 * answer.
 */
#include "framework/FrameworkHooks.h"

#include <utility>

namespace {

struct Installed
{
    FrameworkHooks::Text text;
    FrameworkHooks::Limits limits;
    FrameworkHooks::NotifyDecoder decoder;
};

Installed& installed()
{
    // Built on first use, so a hook may be set even during static initialisation.
    static Installed hooks;
    return hooks;
}

}  // namespace

void FrameworkHooks::setText(Text text)
{
    installed().text = std::move(text);
}

void FrameworkHooks::setNameLimits(Limits limits)
{
    installed().limits = std::move(limits);
}

void FrameworkHooks::setNotifyDecoder(NotifyDecoder decoder)
{
    installed().decoder = std::move(decoder);
}

void FrameworkHooks::reset()
{
    installed() = Installed();
}

const char* FrameworkHooks::text(const char* key)
{
    if (!installed().text) return "";
    const char* found = installed().text(key);
    // A key the game does not know may come back null; callers still get a usable string.
    return found != nullptr ? found : "";
}

bool FrameworkHooks::nameLimits(NameLimits* limits)
{
    if (!installed().limits) return false;
    *limits = installed().limits();
    return true;
}

MINotifyProtocolHeaderDecoder* FrameworkHooks::createNotifyDecoder()
{
    return installed().decoder ? installed().decoder() : nullptr;
}
