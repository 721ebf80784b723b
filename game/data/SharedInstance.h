#pragma once

// The one instance of a cache, made on first use and kept until purged. A cache with a
// protected constructor befriends SharedInstance<itself>.
template <class T>
class SharedInstance
{
public:
    static T* get()
    {
        if (s_instance == nullptr) s_instance = new T();
        return s_instance;
    }

    // Releases the instance (tests and teardown); the next get makes a fresh one.
    static void purge()
    {
        if (s_instance == nullptr) return;
        s_instance->release();
        s_instance = nullptr;
    }

private:
    static inline T* s_instance = nullptr;
};
