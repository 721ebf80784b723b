/*
 * Keeps a list of shared registrations under one mutex. A post copies the matching ones, then
 * calls each handler unlocked, recording its thread in callers for the length of the call. A
 * removal marks registrations, unlists them and waits on callsDone_ until no other thread is left
 * in their callers.
 */
#include "platform/linux/CCPlatformNotificationCenter.h"

#include <algorithm>
#include <thread>

// The observer, name and handler are set before the registration is listed and stay unchanged, so
// a post may call the handler unlocked. The removed flag and callers change only under mutex_.
struct CCPlatformNotificationCenter::Registration
{
    const void* observer = nullptr;
    std::string name;
    Handler handler;
    bool removed = false;
    // Threads inside this handler now (a thread may be in it more than once when it posts again).
    std::vector<std::thread::id> callers;
};

CCPlatformNotificationCenter* CCPlatformNotificationCenter::defaultCenter()
{
    // Never destroyed: the shared services refer to one another and may be reached during exit.
    static CCPlatformNotificationCenter* const center = new CCPlatformNotificationCenter;
    return center;
}

void CCPlatformNotificationCenter::addObserver(const void* observer, const std::string& name, Handler handler)
{
    if (!handler) return;
    auto registration = std::make_shared<Registration>();
    registration->observer = observer;
    registration->name = name;
    registration->handler = std::move(handler);
    std::lock_guard<std::mutex> lock(mutex_);
    registrations_.push_back(std::move(registration));
}

void CCPlatformNotificationCenter::removeObserver(const void* observer, const std::string& name)
{
    removeWhere([&](const Registration& r) { return r.observer == observer && r.name == name; });
}

void CCPlatformNotificationCenter::removeObserver(const void* observer)
{
    removeWhere([&](const Registration& r) { return r.observer == observer; });
}

void CCPlatformNotificationCenter::removeWhere(const std::function<bool(const Registration&)>& matches)
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(mutex_);
    // These references keep the registrations alive for the wait below, after they have left the
    // list.
    std::vector<std::shared_ptr<Registration>> removed;
    for (const auto& registration : registrations_) {
        if (matches(*registration)) {
            registration->removed = true;
            removed.push_back(registration);
        }
    }
    if (removed.empty()) return;
    registrations_.erase(std::remove_if(registrations_.begin(), registrations_.end(),
                                        [](const auto& registration) { return registration->removed; }),
                         registrations_.end());
    // A handler removing itself must not wait for its own call to end.
    callsDone_.wait(lock, [&] {
        return std::all_of(removed.begin(), removed.end(), [&](const auto& registration) {
            return std::all_of(registration->callers.begin(), registration->callers.end(),
                               [&](const std::thread::id& caller) { return caller == self; });
        });
    });
}

void CCPlatformNotificationCenter::postNotification(const std::string& name, std::any userInfo)
{
    postNotification(CCPlatformNotification{name, std::move(userInfo)});
}

void CCPlatformNotificationCenter::postNotification(const CCPlatformNotification& notification)
{
    const std::thread::id self = std::this_thread::get_id();
    // The copy lets handlers change the list during the loop and keeps a handler alive while it
    // removes itself. Registrations added meanwhile are not called by this post.
    std::vector<std::shared_ptr<Registration>> targets;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& registration : registrations_) {
            if (registration->name == notification.name) targets.push_back(registration);
        }
    }
    for (const auto& registration : targets) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The check and the entry in callers share one lock, so a concurrent removal is either
            // seen here or finds this thread in callers and waits for it.
            if (registration->removed) continue;
            registration->callers.push_back(self);
        }
        registration->handler(notification);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto& callers = registration->callers;
            // Only one entry is erased: when a handler posts its own name again its thread is
            // listed twice, and the inner call must leave the outer one's entry.
            callers.erase(std::find(callers.begin(), callers.end(), self));
        }
        callsDone_.notify_all();
    }
}
