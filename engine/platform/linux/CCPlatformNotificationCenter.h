#pragma once

#include <any>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct CCPlatformNotification
{
    std::string name;
    // Whatever the poster attaches (the keyboard frames, for example); empty for most.
    std::any userInfo;
};

// The platform's registry of named notifications, for platform-side services (application
// life cycle, keyboard, audio). It is not the engine's CCNotificationCenter. Any thread may add,
// remove and post; observers run on the posting thread, without the registry's lock held, so
// they may add, remove and post themselves.
class CCPlatformNotificationCenter
{
public:
    using Handler = std::function<void(const CCPlatformNotification&)>;

    CCPlatformNotificationCenter() = default;
    ~CCPlatformNotificationCenter() = default;
    CCPlatformNotificationCenter(const CCPlatformNotificationCenter&) = delete;
    CCPlatformNotificationCenter& operator=(const CCPlatformNotificationCenter&) = delete;

    static CCPlatformNotificationCenter* defaultCenter();

    // Every call adds one registration; an observer registered twice for a name hears it twice.
    void addObserver(const void* observer, const std::string& name, Handler handler);
    // Remove the observer's registrations for the name, or for every name. When they return,
    // no handler of those registrations is running on another thread, nor will run, so the
    // observer may be destroyed.
    void removeObserver(const void* observer, const std::string& name);
    void removeObserver(const void* observer);

    // Calls, in order of registration, every handler registered for the name when the post began.
    void postNotification(const std::string& name, std::any userInfo = {});
    void postNotification(const CCPlatformNotification& notification);

private:
    struct Registration;
    void removeWhere(const std::function<bool(const Registration&)>& matches);

    std::mutex mutex_;
    std::condition_variable callsDone_;
    std::vector<std::shared_ptr<Registration>> registrations_;
};
